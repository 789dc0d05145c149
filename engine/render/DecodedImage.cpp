/*
 * Keeps an image's texels in ordinary memory behind the IImageTexture interface. A caller creates
 * the texture, locks it to write through the raw pointer, unlocks it and can then read single
 * texels. Releasing the texture clears its size but leaves the separately kept image size.
 */
#include "engine/render/DecodedImage.h"

namespace KavellEngine {

bool DecodedImage::CreateTexture(uint32_t width, uint32_t height)
{
    ReleaseTexture();
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) {
        return false;
    }
    // Widening to size_t first keeps the byte count out of 32-bit arithmetic.
    m_Texels.assign(static_cast<size_t>(width) * height * 4, 0);
    m_TextureWidth = width;
    m_TextureHeight = height;
    m_HasTexture = true;
    return true;
}

void DecodedImage::ReleaseTexture()
{
    m_Texels = {};
    m_TextureWidth = 0;
    m_TextureHeight = 0;
    m_HasTexture = false;
    m_Locked = false;
}

bool DecodedImage::LockTexture(LockedTexels& texels)
{
    if (!m_HasTexture || m_Locked) {
        return false;
    }
    m_Locked = true;
    texels.bits = m_Texels.data();
    texels.pitch = GetPitch();
    return true;
}

bool DecodedImage::UnlockTexture()
{
    const bool wasLocked = m_Locked;
    m_Locked = false;
    return wasLocked;
}

void DecodedImage::GetTextureSize(uint32_t& width, uint32_t& height) const
{
    width = m_TextureWidth;
    height = m_TextureHeight;
}

void DecodedImage::GetImageSize(uint32_t& width, uint32_t& height) const
{
    width = m_Width;
    height = m_Height;
}

void DecodedImage::SetImageSize(uint32_t width, uint32_t height)
{
    m_Width = width;
    m_Height = height;
}

// Bytes 10 20 30 FF (hex) in memory come back as 0xFF302010. Coordinates outside the texture give
// 0, as does a released texture, whose size is 0 by 0.
uint32_t DecodedImage::GetTexel(uint32_t x, uint32_t y) const
{
    if (x >= m_TextureWidth || y >= m_TextureHeight) {
        return 0;
    }
    const uint8_t* texel = m_Texels.data() + (static_cast<size_t>(y) * m_TextureWidth + x) * 4;
    return static_cast<uint32_t>(texel[0]) | (static_cast<uint32_t>(texel[1]) << 8) |
           (static_cast<uint32_t>(texel[2]) << 16) | (static_cast<uint32_t>(texel[3]) << 24);
}

} // namespace KavellEngine
