/*
 * Keeps the memory behind surfaces, one-level textures and vertex or index buffers, and hands out
 * pointers to it through locks. Clearing a surface just records the value; the row and pixel
 * accessors do the writing when the memory is next needed. Until then m_Color and m_Depth hold old
 * contents, so code that reads them directly must finish the fills first. A texture forwards its
 * calls to its single surface, while a buffer counts its locks.
 */
#include "platform/device/Surface.h"

#include "platform/device/SpanKernels.h"

namespace Platform::Gfx {

bool Surface::IsColorFormat(Format format)
{
    return format == Format::A8R8G8B8 || format == Format::X8R8G8B8 || format == Format::R5G6B5;
}

Surface* Surface::Create(uint32_t width, uint32_t height, Format format, uint32_t usage, Pool pool, bool lockable)
{
    // The size limit also keeps byte counts within 32 bits: 16384 x 16384 x 4 is 2^30, which
    // GetDesc can report without loss.
    if (width == 0 || height == 0 || width > 16384 || height > 16384 ||
        (!IsColorFormat(format) && format != Format::D16)) {
        return nullptr;
    }
    return new Surface(width, height, format, usage, pool, lockable);
}

Surface::Surface(uint32_t width, uint32_t height, Format format, uint32_t usage, Pool pool, bool lockable)
    : m_Width(width), m_Height(height), m_Format(format), m_Usage(usage), m_Pool(pool), m_Lockable(lockable)
{
    // Only one of the two arrays is allocated. Depth starts at the largest value, colour at zero,
    // or at opaque black where there is no alpha.
    const size_t count = size_t(width) * height;
    if (IsDepth()) {
        m_Depth.assign(count, 0xFFFF);
    } else {
        m_Color.assign(count, HasAlpha() ? 0u : 0xFF000000u);
    }
}

// Const because reading can trigger it; the arrays and the pending state are mutable for that
// reason.
void Surface::FinishDepthFill() const
{
    if (m_PendingDepth) {
        Kernels::Fill(m_Depth.data(), *m_PendingDepth, m_Depth.size());
        m_PendingDepth.reset();
    }
}

// A new fill simply replaces one still pending, since it covers every pixel anyway.
void Surface::FillColor(uint32_t value)
{
    m_PendingColor = value;
    m_PendingRows.assign(m_Height, 1);
    m_PendingRowCount = m_Height;
}

// Call this only for a pending row: the counter is lowered unconditionally and would wrap below
// zero otherwise. An empty range is fine and still marks the row done.
void Surface::FillColorRow(uint32_t y, uint32_t from, uint32_t to) const
{
    Kernels::Fill(m_Color.data() + size_t(y) * m_Width + from, m_PendingColor, size_t(to - from));
    m_PendingRows[y] = 0;
    --m_PendingRowCount;
}

// On a pending row, fills just the parts around the run: with width 800, x = 100 and count = 200,
// pixels 0 to 99 and 300 to 799. The run must fit in the row. The result points to the start of
// the row, not to x.
uint32_t* Surface::ColorRowOverwriting(uint32_t y, uint32_t x, uint32_t count)
{
    if (IsColorFillPending(y)) {
        Kernels::Fill(m_Color.data() + size_t(y) * m_Width, m_PendingColor, x);
        FillColorRow(y, x + count, m_Width);
    }
    return m_Color.data() + size_t(y) * m_Width;
}

void Surface::FinishColorFills() const
{
    for (uint32_t y = 0; m_PendingRowCount > 0 && y < m_Height; ++y) {
        FinishColorFill(y);
    }
}

Result Surface::GetDesc(SurfaceDesc& desc) const
{
    desc.format = m_Format;
    desc.type = ResourceType::Surface;
    desc.usage = m_Usage;
    desc.pool = m_Pool;
    // Measures the memory as stored, so R5G6B5 counts four bytes a pixel.
    desc.size = static_cast<uint32_t>(Pitch() * m_Height);
    desc.width = m_Width;
    desc.height = m_Height;
    return Result::Ok;
}

Result Surface::LockRect(LockedRect& locked, const IntRect* rect, uint32_t)
{
    // One lock at a time; a second is refused until UnlockRect.
    if (!m_Lockable || m_Locked || IsDepth()) {
        return Result::InvalidCall;
    }
    IntRect area{0, 0, int(m_Width), int(m_Height)};
    if (rect) {
        if (rect->left < 0 || rect->top < 0 || rect->right > area.right || rect->bottom > area.bottom ||
            rect->IsEmpty()) {
            return Result::InvalidCall;
        }
        area = *rect;
    }
    m_Locked = true;
    locked.pitch = static_cast<int>(Pitch());
    // ColorPixels finishes pending clears, so a later fill cannot wipe out what the caller writes.
    // The pitch is that of the full surface even for a smaller rectangle.
    locked.bits = ColorPixels() + size_t(area.top) * m_Width + area.left;
    return Result::Ok;
}

Result Surface::UnlockRect()
{
    if (!m_Locked) {
        return Result::InvalidCall;
    }
    m_Locked = false;
    // Covers the whole surface, since the locked rectangle is not remembered.
    if (!HasAlpha()) {
        // The unused byte of a surface without alpha always reads as opaque.
        for (uint32_t& pixel : m_Color) {
            pixel |= 0xFF000000u;
        }
    }
    return Result::Ok;
}

Texture* Texture::Create(uint32_t width, uint32_t height, uint32_t usage, Format format, Pool pool)
{
    if (format != Format::A8R8G8B8 && format != Format::X8R8G8B8) {
        return nullptr;
    }
    const bool renderTarget = (usage & Usage::RenderTarget) != 0;
    if (renderTarget && pool != Pool::Default) {
        return nullptr;
    }
    // Textures in the default pool get a level that cannot be locked.
    Surface* level = Surface::Create(width, height, format, usage, pool, pool != Pool::Default);
    return level ? new Texture(level) : nullptr;
}

Result Texture::GetLevelDesc(uint32_t level, SurfaceDesc& desc) const
{
    if (level != 0) {
        return Result::InvalidCall;
    }
    return m_Level->GetDesc(desc);
}

Result Texture::GetSurfaceLevel(uint32_t level, Surface** surface)
{
    if (level != 0 || !surface) {
        return Result::InvalidCall;
    }
    // The caller receives a reference of its own and must release it.
    m_Level->AddRef();
    *surface = m_Level.Get();
    return Result::Ok;
}

Result Texture::LockRect(uint32_t level, LockedRect& locked, const IntRect* rect, uint32_t flags)
{
    if (level != 0) {
        return Result::InvalidCall;
    }
    return m_Level->LockRect(locked, rect, flags);
}

Result Texture::UnlockRect(uint32_t level)
{
    if (level != 0) {
        return Result::InvalidCall;
    }
    return m_Level->UnlockRect();
}

Buffer::Buffer(ResourceType type, uint32_t length, uint32_t usage, Pool pool, uint32_t fvf, Format format)
    : m_Bytes(length, 0)
{
    m_Desc.format = format;
    m_Desc.type = type;
    m_Desc.usage = usage;
    m_Desc.pool = pool;
    m_Desc.size = length;
    m_Desc.fvf = fvf;
}

Result Buffer::Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t)
{
    // The offset is checked first so that the subtraction cannot wrap. With 100 bytes and offset
    // 60, a size of 50 exceeds the remaining 40 and is refused.
    if (!data || offset > m_Bytes.size() || size > m_Bytes.size() - offset) {
        return Result::InvalidCall;
    }
    // Locks may overlap; each needs its own Unlock before IsLocked turns false.
    ++m_Locks;
    *data = m_Bytes.data() + offset;
    return Result::Ok;
}

Result Buffer::Unlock()
{
    if (m_Locks == 0) {
        return Result::InvalidCall;
    }
    --m_Locks;
    return Result::Ok;
}

Result Buffer::GetDesc(BufferDesc& desc) const
{
    desc = m_Desc;
    return Result::Ok;
}

} // namespace Platform::Gfx
