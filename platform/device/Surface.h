#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/device/GfxTypes.h"
#include "platform/device/RefCounted.h"

namespace Platform::Gfx {

// A rectangle of pixels: 32-bit colour (A8R8G8B8, X8R8G8B8; R5G6B5 is kept in 32 bits too) or
// 16-bit depth (D16). Rows are packed, width pixels apart.
class Surface final : public RefCounted {
public:
    Result GetDesc(SurfaceDesc& desc) const;
    // Only surfaces in system memory and the levels of managed or system-memory textures can
    // be locked; render targets are read back by copying them into an image surface.
    Result LockRect(LockedRect& locked, const IntRect* rect, uint32_t flags);
    Result UnlockRect();

    // Direct access for the device, the presenter and tests.
    uint32_t Width() const { return m_Width; }
    uint32_t Height() const { return m_Height; }
    Format GetFormat() const { return m_Format; }
    uint32_t GetUsage() const { return m_Usage; }
    Pool GetPool() const { return m_Pool; }
    bool IsDepth() const { return m_Format == Format::D16; }
    bool HasAlpha() const { return m_Format == Format::A8R8G8B8; }
    bool IsLocked() const { return m_Locked; }
    size_t Pitch() const { return IsDepth() ? m_Width * sizeof(uint16_t) : m_Width * sizeof(uint32_t); }
    uint32_t* ColorRow(uint32_t y)
    {
        FinishColorFill(y);
        return m_Color.data() + size_t(y) * m_Width;
    }
    const uint32_t* ColorRow(uint32_t y) const
    {
        FinishColorFill(y);
        return m_Color.data() + size_t(y) * m_Width;
    }
    // Every row, for readers that walk the whole surface by its pitch.
    uint32_t* ColorPixels()
    {
        FinishColorFills();
        return m_Color.data();
    }
    const uint32_t* ColorPixels() const
    {
        FinishColorFills();
        return m_Color.data();
    }
    // Sets every colour. A row is written when it is next read or written, and a write that
    // covers part of a row without reading it leaves that part unfilled: a frame whose backdrop
    // covers the screen never pays for its clear.
    void FillColor(uint32_t value);
    bool IsColorFillPending(uint32_t y) const { return m_PendingRowCount > 0 && m_PendingRows[y]; }
    uint32_t PendingColor() const { return m_PendingColor; }
    // The row for a caller that writes every pixel of [x, x + count) without reading them.
    uint32_t* ColorRowOverwriting(uint32_t y, uint32_t x, uint32_t count);
    uint16_t* DepthRow(uint32_t y)
    {
        FinishDepthFill();
        return m_Depth.data() + size_t(y) * m_Width;
    }
    const uint16_t* DepthRow(uint32_t y) const
    {
        FinishDepthFill();
        return m_Depth.data() + size_t(y) * m_Width;
    }
    // Sets every depth value; the writing waits until a value is next read or written, since
    // most frames clear the depth buffer without using it.
    void FillDepth(uint16_t value) { m_PendingDepth = value; }
    uint32_t PixelAt(uint32_t x, uint32_t y) const { return ColorRow(y)[x]; }
    uint16_t DepthAt(uint32_t x, uint32_t y) const { return DepthRow(y)[x]; }

    static bool IsColorFormat(Format format);
    // A new surface, or null for a format it cannot hold.
    static Surface* Create(uint32_t width, uint32_t height, Format format, uint32_t usage, Pool pool, bool lockable);

private:
    Surface(uint32_t width, uint32_t height, Format format, uint32_t usage, Pool pool, bool lockable);
    void FinishDepthFill() const;
    void FinishColorFill(uint32_t y) const
    {
        if (IsColorFillPending(y)) {
            FillColorRow(y, 0, m_Width);
        }
    }
    void FinishColorFills() const;
    // Writes the pending colour into [from, to) of the row and marks the row done.
    void FillColorRow(uint32_t y, uint32_t from, uint32_t to) const;

    uint32_t m_Width;
    uint32_t m_Height;
    Format m_Format;
    uint32_t m_Usage;
    Pool m_Pool;
    bool m_Lockable;
    bool m_Locked = false;
    mutable std::vector<uint32_t> m_Color;
    mutable std::vector<uint8_t> m_PendingRows; // rows still to be filled with m_PendingColor
    mutable uint32_t m_PendingRowCount = 0;
    uint32_t m_PendingColor = 0;
    mutable std::vector<uint16_t> m_Depth;
    mutable std::optional<uint16_t> m_PendingDepth;
};

// A texture of one level.
class Texture final : public RefCounted {
public:
    uint32_t GetLevelCount() const { return 1; }
    Result GetLevelDesc(uint32_t level, SurfaceDesc& desc) const;
    Result GetSurfaceLevel(uint32_t level, Surface** surface);
    Result LockRect(uint32_t level, LockedRect& locked, const IntRect* rect, uint32_t flags);
    Result UnlockRect(uint32_t level);

    Surface& Level0() { return *m_Level; }
    const Surface& Level0() const { return *m_Level; }

    static Texture* Create(uint32_t width, uint32_t height, uint32_t usage, Format format, Pool pool);

private:
    explicit Texture(Surface* level) : m_Level(Ref<Surface>::Adopt(level)) {}

    Ref<Surface> m_Level;
};

// Bytes the device reads vertices or indices from.
class Buffer : public RefCounted {
public:
    // Size 0 locks from the offset to the end. Discard and NoOverwrite are accepted; the device
    // draws at once, so the memory is never in use when it is locked.
    Result Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags);
    Result Unlock();
    Result GetDesc(BufferDesc& desc) const;

    const uint8_t* Data() const { return m_Bytes.data(); }
    uint32_t Size() const { return static_cast<uint32_t>(m_Bytes.size()); }
    bool IsLocked() const { return m_Locks > 0; }

protected:
    Buffer(ResourceType type, uint32_t length, uint32_t usage, Pool pool, uint32_t fvf, Format format);

private:
    BufferDesc m_Desc;
    std::vector<uint8_t> m_Bytes;
    int m_Locks = 0;
};

class VertexBuffer final : public Buffer {
public:
    VertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool)
        : Buffer(ResourceType::VertexBuffer, length, usage, pool, fvf, Format::Unknown)
    {
    }
};

// 16-bit indices.
class IndexBuffer final : public Buffer {
public:
    IndexBuffer(uint32_t length, uint32_t usage, Pool pool)
        : Buffer(ResourceType::IndexBuffer, length, usage, pool, 0, Format::Index16)
    {
    }
};

} // namespace Platform::Gfx
