#pragma once

#include <vector>

#include "engine/render/ImageTexture.h"

namespace KavellEngine {

// An image decoded into memory: the texels of its power-of-two texture, rows `pitch` bytes
// apart, with the image in the top-left corner.
class DecodedImage final : public IImageTexture {
public:
    bool CreateTexture(uint32_t width, uint32_t height) override;
    void ReleaseTexture() override;
    bool HasTexture() const override { return m_HasTexture; }
    bool LockTexture(LockedTexels& texels) override;
    bool UnlockTexture() override;
    void GetTextureSize(uint32_t& width, uint32_t& height) const override;
    void GetImageSize(uint32_t& width, uint32_t& height) const override;
    void SetImageSize(uint32_t width, uint32_t height) override;

    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    uint32_t GetTextureWidth() const { return m_TextureWidth; }
    uint32_t GetTextureHeight() const { return m_TextureHeight; }
    uint32_t GetPitch() const { return m_TextureWidth * 4; }
    const uint8_t* GetTexels() const { return m_Texels.data(); }
    // The texel at (x, y) of the texture as 0xAARRGGBB.
    uint32_t GetTexel(uint32_t x, uint32_t y) const;

private:
    std::vector<uint8_t> m_Texels;
    uint32_t m_TextureWidth = 0;
    uint32_t m_TextureHeight = 0;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    bool m_HasTexture = false;
    bool m_Locked = false;
};

} // namespace KavellEngine
