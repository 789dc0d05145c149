/*
 * Streams vertices and indices to the device through dynamic buffers. Append copies data in under
 * a discarding lock, and Bind makes the buffer current through the render context. The device
 * buffers can be released and made again while the objects live on, and until one exists Append
 * writes nothing.
 */
#include "engine/render/DynamicBuffers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/RenderManagerContext.h"

namespace KavellEngine {

using namespace Platform::Gfx;

namespace {

constexpr uint32_t kDynamicUsage = Usage::Dynamic | Usage::WriteOnly;
constexpr float kIdentityTolerance = 0.001f;

} // namespace

// The tolerance spares a pass over the vertices for rounding noise: a scale of 1.0005 counts as
// identity, a shift of 0.5 does not. Elements 2, 5 and 8 are not looked at.
bool IsTransforming(const Matrix3& matrix)
{
    return std::fabs(matrix[0] - 1.0f) >= kIdentityTolerance || std::fabs(matrix[1]) >= kIdentityTolerance ||
           std::fabs(matrix[3]) >= kIdentityTolerance || std::fabs(matrix[4] - 1.0f) >= kIdentityTolerance ||
           std::fabs(matrix[6]) >= kIdentityTolerance || std::fabs(matrix[7]) >= kIdentityTolerance;
}

uint32_t CDynamicVertexBuffer::Append(uint32_t count, const ScreenVertex* vertices, const Matrix3* matrix)
{
    count = std::min(count, m_Capacity);
    // With a capacity of 100 and a position of 80, 30 more vertices would reach 110, so counting
    // restarts at 0.
    if (m_Position + count > m_Capacity) {
        m_Position = 0;
    }
    const uint32_t start = m_Position;
    uint8_t* locked = nullptr;
    if (!m_Buffer || count == 0 || !vertices || Failed(m_Buffer->Lock(0, count * kStride, &locked, Lock::Discard))) {
        return start;
    }
    // The whole vertex is copied first, so the fields other than x and y arrive unchanged even
    // when a matrix applies.
    std::memcpy(locked, vertices, size_t(count) * kStride);
    if (matrix && IsTransforming(*matrix)) {
        auto* written = reinterpret_cast<ScreenVertex*>(locked);
        for (uint32_t i = 0; i < count; ++i) {
            // The points are read from the caller's array, because the buffer is made write-only
            // and its memory must not be read back.
            const Point2 moved = TransformPoint(*matrix, {vertices[i].x, vertices[i].y});
            written[i].x = moved.x;
            written[i].y = moved.y;
        }
    }
    m_Buffer->Unlock();
    m_Position += count;
    return start;
}

void CDynamicVertexBuffer::Bind(IRenderManagerContext& context, uint32_t stream)
{
    context.SetVertexShader(kFvf);
    context.SetStreamSource(stream, m_Buffer.Get(), 0, kStride);
}

bool CDynamicVertexBuffer::CreateDeviceBuffer(Device* device)
{
    ReleaseDeviceBuffer();
    // A list head has no capacity and needs no buffer, so it succeeds even without a device; this
    // test must stay ahead of the device check.
    if (m_Capacity == 0) {
        return true;
    }
    if (!device) {
        return false;
    }
    return Succeeded(device->CreateVertexBuffer(m_Capacity * kStride, kDynamicUsage, kFvf, Pool::Default,
                                                m_Buffer.Receive()));
}

void CDynamicVertexBuffer::ReleaseDeviceBuffer()
{
    m_Buffer = nullptr;
    m_Position = 0;
}

// Counts are in 16-bit indices and lock sizes in bytes, so 6 indices lock 12 bytes. Null input, a
// zero count or a failed lock writes nothing.
uint32_t CDynamicIndexBuffer::Append(uint32_t count, const uint16_t* indices)
{
    count = std::min(count, m_Capacity);
    if (m_Position + count > m_Capacity) {
        m_Position = 0;
    }
    const uint32_t start = m_Position;
    uint8_t* locked = nullptr;
    if (!m_Buffer || count == 0 || !indices ||
        Failed(m_Buffer->Lock(0, count * sizeof(uint16_t), &locked, Lock::Discard))) {
        return start;
    }
    std::memcpy(locked, indices, size_t(count) * sizeof(uint16_t));
    m_Buffer->Unlock();
    m_Position = count;
    return start;
}

void CDynamicIndexBuffer::Bind(IRenderManagerContext& context)
{
    context.SetIndices(m_Buffer.Get());
}

bool CDynamicIndexBuffer::CreateDeviceBuffer(Device* device)
{
    ReleaseDeviceBuffer();
    if (m_Capacity == 0) {
        return true;
    }
    if (!device) {
        return false;
    }
    return Succeeded(device->CreateIndexBuffer(m_Capacity * sizeof(uint16_t), kDynamicUsage, Format::Index16,
                                               Pool::Default, m_Buffer.Receive()));
}

void CDynamicIndexBuffer::ReleaseDeviceBuffer()
{
    m_Buffer = nullptr;
    m_Position = 0;
}

} // namespace KavellEngine
