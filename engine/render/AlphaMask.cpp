/*
 * Copies an 8-bit BMP mask into the alpha bytes of a texture. The file is checked in full before
 * the texture is locked, so a refused file changes no texel.
 */
#include "engine/render/AlphaMask.h"

namespace KavellEngine {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr uint32_t kBitmapType = 0x4D42; // "BM"

uint32_t Le16(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8);
}

uint32_t Le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

bool ApplyAlphaMask(const uint8_t* data, size_t size, IImageTexture& texture)
{
    if (!data || size < kFileHeaderSize + kInfoHeaderSize || !texture.HasTexture()) {
        return false;
    }
    const uint8_t* info = data + kFileHeaderSize;
    // Read as signed, so a top-down BMP, whose height is negative, cannot equal the image's height
    // and is refused.
    const int64_t maskWidth = static_cast<int32_t>(Le32(info + 4));
    const int64_t maskHeight = static_cast<int32_t>(Le32(info + 8));
    uint32_t width = 0;
    uint32_t height = 0;
    texture.GetImageSize(width, height);
    if (Le16(data) != kBitmapType || maskWidth != width || maskHeight != height || Le16(info + 14) != 8) {
        return false;
    }
    // The header's own file size is not trusted: the rows must lie inside the real file.
    const size_t pixelStart = Le32(data + 10);
    // BMP rows are padded to four bytes: a width of 5 gives (5 + 3) & ~3 = 8.
    const size_t stride = (static_cast<size_t>(width) + 3) & ~size_t(3);
    // The first test keeps the subtraction in the second from wrapping around.
    if (pixelStart > size || size - pixelStart < stride * height) {
        return false;
    }
    TextureLock lock(texture);
    if (!lock.IsLocked()) {
        return false;
    }
    const uint8_t* pixels = data + pixelStart;
    for (uint32_t y = 0; y < height; ++y) {
        // Stored rows run bottom-up: with a height of 4, texture row 0 reads stored row 3.
        const uint8_t* mask = pixels + stride * (height - 1 - y);
        uint8_t* texel = lock.Row(y);
        for (uint32_t x = 0; x < width; ++x) {
            texel[x * 4 + 3] = mask[x];
        }
    }
    return lock.Unlock();
}

} // namespace KavellEngine
