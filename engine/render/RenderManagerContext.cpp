/*
 * Filters state changes on their way to one device: each cached setter hands its value to Changes,
 * which stores it and says whether the device call is still needed. A dropped call answers Ok, a
 * forwarded one the device's own result. Draws and clears skip the cache and work with the states
 * set before them. When the device loses its states, Forget has to run before the next setter, or
 * with force mode off a value that matches the stale cache would be dropped.
 */
#include "engine/render/RenderManagerContext.h"

namespace KavellEngine {

using namespace Platform::Gfx;

CRenderManagerContext::CRenderManagerContext(Device* device) : m_Device(device)
{
    // GetTransform gives the identity for an index that was never set.
    for (Matrix3& transform : m_Transforms) {
        InitIdentityMatrix(transform);
    }
}

// Empties the entries but leaves the force flag and the transforms alone; the transforms need no
// refresh, as they live only here. An empty entry fails the `cached` test in Changes, so the next
// set of that state goes through even with force mode off.
void CRenderManagerContext::Forget()
{
    m_VertexShader.reset();
    m_Indices.reset();
    m_Streams.fill(std::nullopt);
    m_RenderStates.fill(std::nullopt);
    m_Textures.fill(std::nullopt);
    for (auto& stage : m_StageStates) {
        stage.fill(std::nullopt);
    }
}

DeviceResult CRenderManagerContext::SetForceMode(bool on)
{
    m_Force = on;
    if (on) {
        m_Textures.fill(static_cast<Texture*>(nullptr));
    }
    return Result::Ok;
}

DeviceResult CRenderManagerContext::SetVertexShader(uint32_t handle)
{
    return Changes(m_VertexShader, handle) ? m_Device->SetVertexShader(handle) : Result::Ok;
}

DeviceResult CRenderManagerContext::SetIndices(IndexBuffer* indexBuffer)
{
    // The 0 is the base vertex index for indexed draws, so vertex numbers in the index buffer
    // count from the start of the stream.
    return Changes(m_Indices, indexBuffer) ? m_Device->SetIndices(indexBuffer, 0) : Result::Ok;
}

DeviceResult CRenderManagerContext::SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset,
                                                    uint32_t stride)
{
    // Streams past the cached ones are never bound by the renderer; they go straight through.
    if (stream >= kStreamCount) {
        return m_Device->SetStreamSource(stream, buffer, stride);
    }
    return Changes(m_Streams[stream], StreamSource{buffer, offset, stride})
               ? m_Device->SetStreamSource(stream, buffer, stride)
               : Result::Ok;
}

DeviceResult CRenderManagerContext::SetRenderState(RenderState state, uint32_t value)
{
    const auto index = static_cast<uint32_t>(state);
    // The check comes first because the index goes straight into a fixed-size array; a state
    // outside it is refused and does not reach the device.
    if (index >= kRenderStateCount) {
        return Result::InvalidCall;
    }
    return Changes(m_RenderStates[index], value) ? m_Device->SetRenderState(state, value) : Result::Ok;
}

DeviceResult CRenderManagerContext::SetTexture(uint32_t stage, Texture* texture)
{
    if (stage >= kTextureStageCount) {
        return Result::InvalidCall;
    }
    return Changes(m_Textures[stage], texture) ? m_Device->SetTexture(stage, texture) : Result::Ok;
}

DeviceResult CRenderManagerContext::SetTextureStageState(uint32_t stage, TextureStageState type, uint32_t value)
{
    const auto index = static_cast<uint32_t>(type);
    if (stage >= kTextureStageCount || index >= kTextureStageStateCount) {
        return Result::InvalidCall;
    }
    return Changes(m_StageStates[stage][index], value) ? m_Device->SetTextureStageState(stage, type, value)
                                                       : Result::Ok;
}

DeviceResult CRenderManagerContext::SetTransform(uint32_t index, const Matrix3* matrix)
{
    if (index >= kTransformCount) {
        return Result::InvalidCall;
    }
    if (matrix) {
        CopyMatrix3(m_Transforms[index], *matrix);
    } else {
        InitIdentityMatrix(m_Transforms[index]);
    }
    return Result::Ok;
}

DeviceResult CRenderManagerContext::GetTransform(uint32_t index, Matrix3* out) const
{
    // On refusal `out` is left as it was; valid indices are 0 to 2.
    if (!out || index >= kTransformCount) {
        return Result::InvalidCall;
    }
    CopyMatrix3(*out, m_Transforms[index]);
    return Result::Ok;
}

DeviceResult CRenderManagerContext::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount)
{
    return m_Device->DrawPrimitive(type, startVertex, primitiveCount);
}

DeviceResult CRenderManagerContext::DrawIndexedPrimitive(PrimitiveType type, uint32_t, uint32_t minIndex,
                                                         uint32_t vertexCount, uint32_t startIndex,
                                                         uint32_t primitiveCount)
{
    return m_Device->DrawIndexedPrimitive(type, minIndex, vertexCount, startIndex, primitiveCount);
}

DeviceResult CRenderManagerContext::Clear(uint32_t rectCount, const Platform::IntRect* rects, uint32_t flags,
                                          uint32_t color, float z, uint32_t stencil)
{
    return m_Device->Clear(rectCount, rects, flags, color, z, stencil);
}

} // namespace KavellEngine
