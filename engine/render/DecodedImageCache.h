#pragma once

#include "engine/core/String.h"
#include "engine/render/ImageTexture.h"

namespace KavellEngine {

// Decoded images kept as uncompressed TGA files in the local-data folder, so that slow
// decodes run once per program version and machine.

// "cache\" + the version text + "\" + the image name without its extension + ".tga"; empty
// for an image name that could leave the cache folder (a "..", a drive, a leading separator).
String GetImageCachePath(const String& imageName);

// Whether the local-data volume keeps at least 500 MiB free; true when that cannot be told.
bool HasRoomForImageCache();

// Fills the texture from a cache file; false, with no texture made, when it is missing or not
// a 32-bit TGA that holds all of its texels.
bool ReadCachedTga(const String& path, IImageTexture& texture);
// Writes the texture's image as a cache file; false without a texture, without room or when
// the save store cannot write it.
bool WriteCachedTga(const String& path, IImageTexture& texture);

} // namespace KavellEngine
