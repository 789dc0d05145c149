#pragma once

#include <cstddef>
#include <cstdint>

namespace KavellEngine {

// Neither side of an image may exceed this; larger files are refused before anything is
// allocated for them.
constexpr uint32_t kMaxImageSide = 4096;

// The side of the texture that holds an image side: the smallest power of two not below it,
// and 1 for 0 and 1. Sides up to kMaxImageSide only.
uint32_t TextureSideFor(uint32_t imageSide);

// Rows of 32-bit A8R8G8B8 texels (bytes B, G, R, A in memory), `pitch` bytes apart.
struct LockedTexels {
    uint8_t* bits = nullptr;
    uint32_t pitch = 0;

    uint8_t* Row(uint32_t y) const { return bits + static_cast<size_t>(y) * pitch; }
};

// The texture an image is decoded into: one level of A8R8G8B8 texels with the image in its
// top-left corner. A texture resource implements it over a device texture; DecodedImage over
// plain memory.
class IImageTexture {
public:
    virtual ~IImageTexture() = default;

    // Makes a texture of exactly this size, in place of any texture held; false when it cannot
    // be made, and then none is held.
    virtual bool CreateTexture(uint32_t width, uint32_t height) = 0;
    virtual void ReleaseTexture() = 0;
    virtual bool HasTexture() const = 0;
    // Level 0, readable and writable until UnlockTexture.
    virtual bool LockTexture(LockedTexels& texels) = 0;
    virtual bool UnlockTexture() = 0;
    // The texture's size; 0 x 0 without a texture.
    virtual void GetTextureSize(uint32_t& width, uint32_t& height) const = 0;

    // The image's own size inside the texture, set by the decoder that filled it.
    virtual void GetImageSize(uint32_t& width, uint32_t& height) const = 0;
    virtual void SetImageSize(uint32_t width, uint32_t height) = 0;
};

// Makes the texture for an image of this size (sides rounded up by TextureSideFor).
bool CreateImageTexture(IImageTexture& texture, uint32_t imageWidth, uint32_t imageHeight);

// Holds the texture locked for a scope. Unlock reports whether the unlock succeeded; a lock
// still held at the end of the scope is released without a report.
class TextureLock {
public:
    explicit TextureLock(IImageTexture& texture) : m_Texture(texture) { m_Locked = texture.LockTexture(m_Texels); }
    ~TextureLock()
    {
        if (m_Locked) {
            m_Texture.UnlockTexture();
        }
    }
    TextureLock(const TextureLock&) = delete;
    TextureLock& operator=(const TextureLock&) = delete;

    bool IsLocked() const { return m_Locked; }
    const LockedTexels& Texels() const { return m_Texels; }
    uint8_t* Row(uint32_t y) const { return m_Texels.Row(y); }
    bool Unlock()
    {
        if (!m_Locked) {
            return false;
        }
        m_Locked = false;
        return m_Texture.UnlockTexture();
    }

private:
    IImageTexture& m_Texture;
    LockedTexels m_Texels;
    bool m_Locked = false;
};

} // namespace KavellEngine
