/*
 * Helpers that bring decoded images and the samples they were encoded from into one form, a
 * row-by-row list of 0xAARRGGBB values, so that a single vector comparison checks a whole picture.
 * Two textures behind the engine's texture interface go with them. One keeps its rows further
 * apart than the texels need and can tell whether the gap was written to; the other fails at
 * creation or at the lock and counts releases and image size changes.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/DecodedImage.h"

namespace KavellTest {

inline const uint8_t* Bytes(const std::string& file)
{
    return reinterpret_cast<const uint8_t*>(file.data());
}

// 0xAARRGGBB from samples of one pixel.
inline uint32_t Argb(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 0xFF)
{
    // The casts come before the shifts because a uint8_t promotes to signed int, where 0xFF << 24
    // does not fit. Samples 0x33, 0x22, 0x11 with alpha 0x44 give 0x44332211.
    return (static_cast<uint32_t>(alpha) << 24) | (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) | blue;
}

// The texels expected for samples with 1 (grey), 2 (grey, alpha), 3 (R, G, B) or 4 (R, G, B, A)
// channels per pixel.
inline std::vector<uint32_t> ExpectedTexels(const std::vector<uint8_t>& samples, uint32_t channels)
{
    std::vector<uint32_t> texels;
    // Leftover samples that do not fill a pixel are dropped: 7 samples at 3 channels give 2
    // texels. The channel count must not be 0, or the index would never advance.
    for (size_t i = 0; i + channels <= samples.size(); i += channels) {
        const uint8_t* s = samples.data() + i;
        switch (channels) {
        case 1: texels.push_back(Argb(s[0], s[0], s[0])); break;
        case 2: texels.push_back(Argb(s[0], s[0], s[0], s[1])); break;
        case 3: texels.push_back(Argb(s[0], s[1], s[2])); break;
        default: texels.push_back(Argb(s[0], s[1], s[2], s[3])); break;
        }
    }
    return texels;
}

// The image's texels, row by row, as 0xAARRGGBB.
inline std::vector<uint32_t> ImageTexels(const KavellEngine::DecodedImage& image)
{
    std::vector<uint32_t> texels;
    for (uint32_t y = 0; y < image.GetHeight(); ++y) {
        for (uint32_t x = 0; x < image.GetWidth(); ++x) {
            texels.push_back(image.GetTexel(x, y));
        }
    }
    return texels;
}

// A texture whose rows lie further apart than its width, as a device's may.
class PaddedTexture final : public KavellEngine::IImageTexture {
public:
    static constexpr uint32_t kPadding = 12;

    bool CreateTexture(uint32_t width, uint32_t height) override
    {
        m_Width = width;
        m_Height = height;
        // For a width of 5 a row takes 5 * 4 + 12 = 32 bytes. The fill covers texels and padding
        // alike, which is what lets PaddingUntouched recognise a stray write later.
        m_Texels.assign((static_cast<size_t>(width) * 4 + kPadding) * height, 0xCD);
        return true;
    }
    void ReleaseTexture() override
    {
        m_Texels.clear();
        // The image size set through SetImageSize outlives the release.
        m_Width = m_Height = 0;
    }
    bool HasTexture() const override { return !m_Texels.empty(); }
    bool LockTexture(KavellEngine::LockedTexels& texels) override
    {
        texels.bits = m_Texels.data();
        texels.pitch = m_Width * 4 + kPadding;
        // The pitch is in bytes and includes the padding. No lock state is kept, so the result
        // depends only on whether there are texels.
        return HasTexture();
    }
    bool UnlockTexture() override { return true; }
    void GetTextureSize(uint32_t& width, uint32_t& height) const override
    {
        width = m_Width;
        height = m_Height;
    }
    void GetImageSize(uint32_t& width, uint32_t& height) const override
    {
        width = m_ImageWidth;
        height = m_ImageHeight;
    }
    void SetImageSize(uint32_t width, uint32_t height) override
    {
        m_ImageWidth = width;
        m_ImageHeight = height;
    }

    uint32_t GetTexel(uint32_t x, uint32_t y) const
    {
        // Steps by the same pitch that LockTexture hands out. Coordinates are not checked, so they
        // must lie inside the texture.
        const uint8_t* t = m_Texels.data() + static_cast<size_t>(y) * (m_Width * 4 + kPadding) + x * 4;
        // Texels lie in memory as B, G, R, A, hence the swapped indices for red and blue.
        return Argb(t[2], t[1], t[0], t[3]);
    }
    // The padding after each row still holds the fill it was made with.
    bool PaddingUntouched() const
    {
        for (uint32_t y = 0; y < m_Height; ++y) {
            for (uint32_t i = 0; i < kPadding; ++i) {
                // A row's padding starts right after its m_Width * 4 texel bytes. Writing the
                // value 0xCD itself there would go unnoticed.
                if (m_Texels[static_cast<size_t>(y) * (m_Width * 4 + kPadding) + m_Width * 4 + i] != 0xCD) {
                    return false;
                }
            }
        }
        return true;
    }

private:
    std::vector<uint8_t> m_Texels;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_ImageWidth = 0;
    uint32_t m_ImageHeight = 0;
};

// A device that cannot make a texture, or whose lock fails.
class FailingTexture final : public KavellEngine::IImageTexture {
public:
    // With false, CreateTexture fails; with true, it succeeds and the failure comes at
    // LockTexture.
    explicit FailingTexture(bool creates) : m_Creates(creates) {}

    bool CreateTexture(uint32_t, uint32_t) override { return m_Has = m_Creates; }
    void ReleaseTexture() override
    {
        m_Has = false;
        ++released;
    }
    bool HasTexture() const override { return m_Has; }
    bool LockTexture(KavellEngine::LockedTexels&) override { return false; }
    bool UnlockTexture() override { return false; }
    // Reports 8 x 8 whatever size was asked for, and 0 x 0 while there is no texture.
    void GetTextureSize(uint32_t& width, uint32_t& height) const override { width = height = m_Has ? 8 : 0; }
    void GetImageSize(uint32_t& width, uint32_t& height) const override { width = height = 0; }
    void SetImageSize(uint32_t, uint32_t) override { ++sizesSet; }

    // Call counts a test can read once the code under test has given up.
    int released = 0;
    int sizesSet = 0;

private:
    bool m_Creates;
    bool m_Has = false;
};

} // namespace KavellTest
