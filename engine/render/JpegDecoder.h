#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/render/ImageTexture.h"

namespace KavellEngine {

// Decodes a JPEG file held in memory into opaque texels. Only colour images are taken; a
// grey-scale or CMYK image, a side above kMaxImageSide, or a damaged or short file fails, and
// no texture is left behind.
bool DecodeJpegData(const uint8_t* data, size_t size, IImageTexture& texture);

} // namespace KavellEngine
