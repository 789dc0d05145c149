#pragma once

#include "engine/core/String.h"
#include "engine/render/ImageTexture.h"

namespace KavellEngine {

// The image name without its last "." and what follows; a name without "." as it is.
String ImageBaseName(const String& imageName);

// Loads the texture of an image file of the file manager. With the cache, a cached copy is
// read first, and a fresh decode is written to the cache (whether that works does not matter).
// This is a texture resource's load: false leaves it to be tried again on its next use.
bool LoadTexture(const String& imageName, bool useCache, IImageTexture& texture);

// Picks the decoder by the name: one that holds ".tga" is tried as a TGA, one that holds ".png"
// as a PNG (both case-sensitive); every other name, and one whose file failed there, goes to
// DecodeJpegImage.
bool DecodeImageFile(const String& imageName, IImageTexture& texture);

// Decodes base + ".jp2" when the file manager has it, else base + ".jpg"; then takes the alpha
// from base + ".bmp" when that exists. A mask that fails leaves the decoded image opaque in the
// texture but fails the load, so that it is not cached.
bool DecodeJpegImage(const String& imageName, IImageTexture& texture);

} // namespace KavellEngine
