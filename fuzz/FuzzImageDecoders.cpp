// Feeds arbitrary bytes to every image decoder: as a TGA of the data and as one of the image
// cache, as a PNG, a JPEG and a JPEG 2000 file, and as the alpha mask of an image of the size
// the mask's header names. Whatever decodes must lie inside its texture and come back the same
// through a cache file. Seeds: small images of every kind, written by fuzz_seeds images.
//   bash tools/fuzz.sh fuzz_image_decoders

#include <cstdint>
#include <cstdlib>

#include "engine/core/Stream_Base.h"
#include "engine/render/AlphaMask.h"
#include "engine/render/DecodedImage.h"
#include "engine/render/Jp2Decoder.h"
#include "engine/render/JpegDecoder.h"
#include "engine/render/PngDecoder.h"
#include "engine/render/TgaImage.h"

using namespace KavellEngine;

namespace {

constexpr uint32_t kMaxMaskSide = 512;

uint32_t Le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

void CheckDecoded(bool decoded, DecodedImage& image)
{
    if (!decoded) {
        if (image.HasTexture()) {
            std::abort();
        }
        return;
    }
    if (!image.HasTexture() || image.GetWidth() > image.GetTextureWidth() || image.GetHeight() > image.GetTextureHeight()) {
        std::abort();
    }
    Stream_Base cache;
    DecodedImage again;
    if (!WriteTgaImage(image, cache) || !ReadTgaImage(cache.GetData(), cache.GetSize(), TgaRows::FirstAtBottom, again) ||
        again.GetWidth() != image.GetWidth() || again.GetHeight() != image.GetHeight()) {
        std::abort();
    }
    for (uint32_t y = 0; y < image.GetHeight(); ++y) {
        for (uint32_t x = 0; x < image.GetWidth(); ++x) {
            if (again.GetTexel(x, y) != image.GetTexel(x, y)) {
                std::abort();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        DecodedImage image;
        CheckDecoded(ReadTgaImage(data, size, TgaRows::FirstOnTop, image), image);
    }
    {
        DecodedImage image;
        CheckDecoded(ReadTgaImage(data, size, TgaRows::FirstAtBottom, image), image);
    }
    {
        DecodedImage image;
        CheckDecoded(DecodePngImage(data, size, image), image);
    }
    {
        DecodedImage image;
        CheckDecoded(DecodeJpegData(data, size, image), image);
    }
    {
        DecodedImage image;
        CheckDecoded(DecodeJp2Data(data, size, image), image);
    }
    if (size >= 26) {
        const uint32_t width = Le32(data + 18);
        const uint32_t height = Le32(data + 22);
        DecodedImage image;
        if (width <= kMaxMaskSide && height <= kMaxMaskSide && CreateImageTexture(image, width, height)) {
            image.SetImageSize(width, height);
            ApplyAlphaMask(data, size, image);
        }
    }
    return 0;
}
