#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/render/ImageTexture.h"

namespace KavellEngine {

class Stream_Base;

// Uncompressed 32-bit TGA files: an 18-byte header, an image ID of the length the header gives,
// then width x height texels B, G, R, A.
constexpr size_t kTgaHeaderSize = 18;

enum class TgaRows {
    // The first row of the file becomes the top row, whatever the header's descriptor says:
    // how the data's own TGA images are read.
    FirstOnTop,
    // The first row of the file is the bottom row: how the image cache stores its files.
    FirstAtBottom,
};

// Fills the texture from the file. Fails, with no texture made, when the header is short, the
// image is not of type 2 (uncompressed true colour) without a colour map, a side exceeds
// kMaxImageSide, the pixel depth is not 32 or the file is shorter than its texels.
bool ReadTgaImage(const uint8_t* data, size_t size, TgaRows rows, IImageTexture& texture);

// Appends the image in the texture's top-left corner as a TGA of type 2 with 8 alpha bits,
// first row at the bottom. False without a texture or when it cannot be locked.
bool WriteTgaImage(IImageTexture& texture, Stream_Base& out);

} // namespace KavellEngine
