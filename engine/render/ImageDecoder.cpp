/*
 * Turns an image name into a filled texture. LoadTexture tries the cached copy, then decodes the
 * source and stores the result; DecodeImageFile picks a decoder by the name and falls back to the
 * JPEG 2000 or JPEG file with the same base name. File bytes come from the file manager, and
 * without one decoding fails.
 */
#include "engine/render/ImageDecoder.h"

#include "engine/core/FileManager.h"
#include "engine/render/AlphaMask.h"
#include "engine/render/DecodedImageCache.h"
#include "engine/render/Jp2Decoder.h"
#include "engine/render/JpegDecoder.h"
#include "engine/render/PngDecoder.h"
#include "engine/render/TgaImage.h"

namespace KavellEngine {

namespace {

// `file` stays in scope during the call, so the decoder can read its bytes directly.
template <typename Decoder>
bool DecodeFile(const String& path, Decoder decode, IImageTexture& texture)
{
    FileManager* files = FileManager::Get();
    if (!files) {
        return false;
    }
    const FileSource file = files->GetFile(path);
    return file.IsFound() && decode(file.GetData(), file.GetSize(), texture);
}

bool DecodeSourceTga(const uint8_t* data, size_t size, IImageTexture& texture)
{
    return ReadTgaImage(data, size, TgaRows::FirstOnTop, texture);
}

} // namespace

String ImageBaseName(const String& imageName)
{
    const size_t dot = imageName.ReverseFind(u'.');
    return dot == String::npos ? imageName : imageName.Left(dot);
}

bool LoadTexture(const String& imageName, bool useCache, IImageTexture& texture)
{
    // An empty path stands for no caching and skips both the read and the write.
    const String cachePath = useCache ? GetImageCachePath(imageName) : String();
    if (!cachePath.IsEmpty() && ReadCachedTga(cachePath, texture)) {
        return true;
    }
    if (!DecodeImageFile(imageName, texture)) {
        return false;
    }
    if (!cachePath.IsEmpty()) {
        WriteCachedTga(cachePath, texture);
    }
    return true;
}

bool DecodeImageFile(const String& imageName, IImageTexture& texture)
{
    // The text may stand anywhere in the name, so "a.tga.png" is tried as TGA first and then as
    // PNG.
    if (imageName.Find(u".tga") != String::npos && DecodeFile(imageName, DecodeSourceTga, texture)) {
        return true;
    }
    if (imageName.Find(u".png") != String::npos && DecodeFile(imageName, DecodePngImage, texture)) {
        return true;
    }
    return DecodeJpegImage(imageName, texture);
}

bool DecodeJpegImage(const String& imageName, IImageTexture& texture)
{
    FileManager* files = FileManager::Get();
    if (!files) {
        return false;
    }
    const String base = ImageBaseName(imageName);
    bool decoded = false;
    // The choice goes by existence: a ".jp2" that fails to decode does not lead to the ".jpg".
    if (const String jp2 = base + u".jp2"; files->Exists(jp2)) {
        decoded = DecodeFile(jp2, DecodeJp2Data, texture);
    } else if (const String jpg = base + u".jpg"; files->Exists(jpg)) {
        decoded = DecodeFile(jpg, DecodeJpegData, texture);
    }
    if (!decoded) {
        return false;
    }
    // Comes last because the mask changes the alpha of texels already decoded.
    const FileSource mask = files->GetFile(base + u".bmp");
    return !mask.IsFound() || ApplyAlphaMask(mask.GetData(), mask.GetSize(), texture);
}

} // namespace KavellEngine
