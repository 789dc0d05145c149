#pragma once

#include <cstdint>
#include <span>

namespace Petalwick {

// Lays a drawing over a spread of the photo album, pixel by pixel (A8R8G8B8, alpha in the top
// byte), in integer arithmetic: each colour byte becomes (source x a_s + spread x (256 - a_s)) / 256
// and the spread's alpha grows by a_s x a_d / 256, both at most 255. The spread's first layer thus
// decides where the spread is transparent: what is laid over a transparent place stays
// transparent. Only the pixels both hold are blended.
void BlendPixelsOver(std::span<uint32_t> spread, std::span<const uint32_t> drawing);

} // namespace Petalwick
