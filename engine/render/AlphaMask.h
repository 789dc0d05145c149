#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/render/ImageTexture.h"

namespace KavellEngine {

// An image's alpha kept beside it as an uncompressed 8-bit BMP of the image's size: the value
// at column x of the stored row (height - 1 - y) becomes the alpha of texel (x, y); the palette
// is not used. Fails, leaving the texture as it was, when the file is not such a BMP, its size
// differs from the image's, or it holds fewer bytes than its rows need.
bool ApplyAlphaMask(const uint8_t* data, size_t size, IImageTexture& texture);

} // namespace KavellEngine
