#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/render/ImageTexture.h"

namespace KavellEngine {

// Decodes a PNG file held in memory. Only 8-bit true-colour images are taken: with alpha their
// texels are copied as they are, without it they are opaque. Any other kind, a side above
// kMaxImageSide, or a damaged or short file fails, and no texture is left behind.
bool DecodePngImage(const uint8_t* data, size_t size, IImageTexture& texture);

} // namespace KavellEngine
