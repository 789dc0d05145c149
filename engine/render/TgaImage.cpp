/*
 * Converts between 32-bit TGA data and a locked texture, row by row. Reading checks the header and
 * the length before a texture is made; writing checks the sizes and takes the lock before the
 * first byte goes out.
 */
#include "engine/render/TgaImage.h"

#include <cstring>

#include "engine/core/Logger.h"
#include "engine/core/Stream_Base.h"

namespace KavellEngine {

namespace {

constexpr uint32_t kTgaTrueColour = 2;

uint32_t Le16(const uint8_t* p)
{
    // The low byte comes first whatever the machine's byte order: 0x00, 0x04 gives 1024.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8);
}

void PutLe16(uint8_t* p, uint32_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

} // namespace

bool ReadTgaImage(const uint8_t* data, size_t size, TgaRows rows, IImageTexture& texture)
{
    if (!data || size < kTgaHeaderSize) {
        return false;
    }
    const uint32_t idLength = data[0];
    const uint32_t colourMapType = data[1];
    const uint32_t imageType = data[2];
    const uint32_t width = Le16(data + 12);
    const uint32_t height = Le16(data + 14);
    const uint32_t depth = data[16];
    // Run-length, colour-mapped and grey images would be taken for plain texels and shown as noise.
    if (imageType != kTgaTrueColour || colourMapType != 0) {
        KAVELL_LOG(kLogResources, u"TGA image of type %u with colour map type %u refused; only uncompressed true colour is read",
                   imageType, colourMapType);
        return false;
    }
    if (width > kMaxImageSide || height > kMaxImageSide || depth != 32) {
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // Without a colour map the texels follow the image ID directly: an ID of 10 bytes puts them at
    // 28.
    const size_t pixelStart = kTgaHeaderSize + idLength;
    // The first test keeps the subtraction from wrapping below zero. Bytes after the texels are
    // ignored.
    if (size < pixelStart || size - pixelStart < rowBytes * height) {
        return false;
    }
    if (!CreateImageTexture(texture, width, height)) {
        return false;
    }
    TextureLock lock(texture);
    if (!lock.IsLocked()) {
        texture.ReleaseTexture();
        return false;
    }
    const uint8_t* source = data + pixelStart;
    for (uint32_t i = 0; i < height; ++i) {
        // For FirstAtBottom with 4 rows, file row 0 goes to texture row 3.
        const uint32_t y = rows == TgaRows::FirstOnTop ? i : height - 1 - i;
        std::memcpy(lock.Row(y), source + rowBytes * i, rowBytes);
    }
    if (!lock.Unlock()) {
        texture.ReleaseTexture();
        return false;
    }
    texture.SetImageSize(width, height);
    return true;
}

bool WriteTgaImage(IImageTexture& texture, Stream_Base& out)
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t textureWidth = 0;
    uint32_t textureHeight = 0;
    texture.GetImageSize(width, height);
    texture.GetTextureSize(textureWidth, textureHeight);
    if (!texture.HasTexture() || width > textureWidth || height > textureHeight || width > 0xFFFF || height > 0xFFFF) {
        return false;
    }
    uint8_t header[kTgaHeaderSize] = {};
    header[2] = kTgaTrueColour;
    PutLe16(header + 12, width);
    PutLe16(header + 14, height);
    header[16] = 32;
    // The low four bits give 8 alpha bits; bit 5 stays clear, which puts the first row at the
    // bottom.
    header[17] = 8;

    const uint32_t rowBytes = width * 4;
    // The product needs 64 bits: 40000 x 40000 texels take 6.4 billion bytes.
    const uint64_t total = kTgaHeaderSize + static_cast<uint64_t>(rowBytes) * height;
    if (total > UINT32_MAX - out.GetPosition()) {
        return false;
    }
    TextureLock lock(texture);
    if (!lock.IsLocked()) {
        return false;
    }
    out.Reserve(out.GetPosition() + static_cast<uint32_t>(total));
    bool written = out.Write(kTgaHeaderSize, header);
    // Runs from the bottom row up, 2, 1, 0 for height 3, and stops at the first failed write.
    for (uint32_t y = height; written && y-- > 0;) {
        written = out.Write(rowBytes, lock.Row(y));
    }
    // Unlock stands first so that a failed write cannot skip it.
    return lock.Unlock() && written;
}

} // namespace KavellEngine
