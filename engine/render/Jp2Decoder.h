#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/render/ImageTexture.h"

namespace KavellEngine {

// Decodes a JPEG 2000 image held in memory: a JP2 file or a bare codestream, told apart by
// their first bytes. One component is grey, two grey and alpha, three colour, four colour and
// alpha; samples of any precision are scaled to 8 bits. The texture outside the image is
// filled with 0xFF bytes. A damaged or short file, more than four components or a side above
// kMaxImageSide fails, and no texture is left behind.
bool DecodeJp2Data(const uint8_t* data, size_t size, IImageTexture& texture);

} // namespace KavellEngine
