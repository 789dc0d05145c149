#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "platform/device/Device.h"

namespace KavellEngine {

class IRenderManagerContext;

// A link of an intrusive doubly linked list whose head is an object of the same kind. An item
// unlinks itself when it is destroyed.
template <class T>
class TListItem {
public:
    TListItem() = default;
    TListItem(const TListItem&) = delete;
    TListItem& operator=(const TListItem&) = delete;

    T* Next() const { return static_cast<T*>(m_Next); }
    // Links this item right after `head`, so a walk from the head meets it first.
    void LinkAfter(TListItem& head)
    {
        Unlink();
        m_Prev = &head;
        m_Next = head.m_Next;
        if (m_Next) {
            m_Next->m_Prev = this;
        }
        head.m_Next = this;
    }
    void Unlink()
    {
        if (m_Prev) {
            m_Prev->m_Next = m_Next;
        }
        if (m_Next) {
            m_Next->m_Prev = m_Prev;
        }
        m_Prev = m_Next = nullptr;
    }

protected:
    ~TListItem()
    {
        if (m_Prev) {
            Unlink();
            return;
        }
        // A head going away leaves its items unlinked rather than pointing at it.
        for (TListItem* item = m_Next; item;) {
            TListItem* next = item->m_Next;
            item->m_Prev = item->m_Next = nullptr;
            item = next;
        }
    }

private:
    TListItem* m_Prev = nullptr;
    TListItem* m_Next = nullptr;
};

// Write-only device buffers that are refilled for every draw: an append discards what the
// buffer held and writes at its start.
class IDynamicVertexBuffer {
public:
    virtual ~IDynamicVertexBuffer() = default;
    virtual uint32_t GetPosition() const = 0;
    virtual uint32_t GetCapacity() const = 0;
    virtual uint32_t GetStride() const = 0;
    virtual uint32_t GetFVF() const = 0;
    // Writes `count` vertices, their x and y transformed by `matrix` unless it is null or the
    // identity; returns the position they were counted from.
    virtual uint32_t Append(uint32_t count, const Platform::Gfx::ScreenVertex* vertices, const Matrix3* matrix) = 0;
    virtual void Bind(IRenderManagerContext& context, uint32_t stream) = 0;
};

class IDynamicIndexBuffer {
public:
    virtual ~IDynamicIndexBuffer() = default;
    virtual uint32_t GetPosition() const = 0;
    virtual uint32_t GetCapacity() const = 0;
    virtual uint32_t Append(uint32_t count, const uint16_t* indices) = 0;
    virtual void Bind(IRenderManagerContext& context) = 0;
};

class CDynamicVertexBuffer final : public IDynamicVertexBuffer, public TListItem<CDynamicVertexBuffer> {
public:
    static constexpr uint32_t kStride = sizeof(Platform::Gfx::ScreenVertex);
    static constexpr uint32_t kFvf = Platform::Gfx::Fvf::ScreenVertex;

    // Capacity in vertices; 0 makes a list head, which never has a device buffer.
    explicit CDynamicVertexBuffer(uint32_t capacity) : m_Capacity(capacity) {}

    uint32_t GetPosition() const override { return m_Position; }
    uint32_t GetCapacity() const override { return m_Capacity; }
    uint32_t GetStride() const override { return kStride; }
    uint32_t GetFVF() const override { return kFvf; }
    // More vertices than the capacity: only the first `capacity` are written.
    uint32_t Append(uint32_t count, const Platform::Gfx::ScreenVertex* vertices, const Matrix3* matrix) override;
    void Bind(IRenderManagerContext& context, uint32_t stream) override;

    // Makes the device buffer anew on `device`; false when the device could not make it.
    bool CreateDeviceBuffer(Platform::Gfx::Device* device);
    void ReleaseDeviceBuffer();
    Platform::Gfx::VertexBuffer* GetDeviceBuffer() const { return m_Buffer.Get(); }

private:
    Platform::Gfx::Ref<Platform::Gfx::VertexBuffer> m_Buffer;
    uint32_t m_Position = 0;
    uint32_t m_Capacity;
};

class CDynamicIndexBuffer final : public IDynamicIndexBuffer, public TListItem<CDynamicIndexBuffer> {
public:
    static constexpr uint32_t kDefaultCapacity = 16384;

    explicit CDynamicIndexBuffer(uint32_t capacity = kDefaultCapacity) : m_Capacity(capacity) {}

    uint32_t GetPosition() const override { return m_Position; }
    uint32_t GetCapacity() const override { return m_Capacity; }
    // More indices than the capacity: only the first `capacity` are written.
    uint32_t Append(uint32_t count, const uint16_t* indices) override;
    void Bind(IRenderManagerContext& context) override;

    bool CreateDeviceBuffer(Platform::Gfx::Device* device);
    void ReleaseDeviceBuffer();
    Platform::Gfx::IndexBuffer* GetDeviceBuffer() const { return m_Buffer.Get(); }

private:
    Platform::Gfx::Ref<Platform::Gfx::IndexBuffer> m_Buffer;
    uint32_t m_Position = 0;
    uint32_t m_Capacity;
};

// Whether `matrix` moves points: its linear part or its translation differs from the identity's
// by 0.001 or more.
bool IsTransforming(const Matrix3& matrix);

} // namespace KavellEngine
