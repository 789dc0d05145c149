#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "engine/core/Math.h"
#include "platform/device/Device.h"

namespace KavellEngine {

using DeviceResult = Platform::Gfx::Result;

// Every pipeline state change of the renderer goes through this cache, which drops a call that
// would set the value the device already has, unless force mode is on. It also keeps three 2D
// transforms for the renderer's users; those never reach the device.
class IRenderManagerContext {
public:
    static constexpr uint32_t kTransformCount = 3;

    virtual ~IRenderManagerContext() = default;
    // Turning force mode on also forgets the textures of every stage.
    virtual DeviceResult SetForceMode(bool on) = 0;
    virtual DeviceResult SetVertexShader(uint32_t handle) = 0;
    virtual DeviceResult SetIndices(Platform::Gfx::IndexBuffer* indexBuffer) = 0;
    // The offset takes part in the comparison but is not passed on.
    virtual DeviceResult SetStreamSource(uint32_t stream, Platform::Gfx::VertexBuffer* buffer, uint32_t offset,
                                         uint32_t stride) = 0;
    virtual DeviceResult SetRenderState(Platform::Gfx::RenderState state, uint32_t value) = 0;
    virtual DeviceResult SetTexture(uint32_t stage, Platform::Gfx::Texture* texture) = 0;
    virtual DeviceResult SetTextureStageState(uint32_t stage, Platform::Gfx::TextureStageState type,
                                              uint32_t value) = 0;
    // A null matrix stores the identity.
    virtual DeviceResult SetTransform(uint32_t index, const Matrix3* matrix) = 0;
    virtual DeviceResult GetTransform(uint32_t index, Matrix3* out) const = 0;
    // Drawing and clearing always reach the device.
    virtual DeviceResult DrawPrimitive(Platform::Gfx::PrimitiveType type, uint32_t startVertex,
                                       uint32_t primitiveCount) = 0;
    // The base vertex index comes from SetIndices; the argument is not used.
    virtual DeviceResult DrawIndexedPrimitive(Platform::Gfx::PrimitiveType type, uint32_t baseVertexIndex,
                                              uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                                              uint32_t primitiveCount) = 0;
    virtual DeviceResult Clear(uint32_t rectCount, const Platform::IntRect* rects, uint32_t flags, uint32_t color,
                               float z, uint32_t stencil) = 0;

    template <class E>
    DeviceResult SetRenderState(Platform::Gfx::RenderState state, E value)
        requires std::is_enum_v<E>
    {
        return SetRenderState(state, static_cast<uint32_t>(value));
    }
    template <class E>
    DeviceResult SetTextureStageState(uint32_t stage, Platform::Gfx::TextureStageState type, E value)
        requires std::is_enum_v<E>
    {
        return SetTextureStageState(stage, type, static_cast<uint32_t>(value));
    }
};

// The state cache of one device; it starts in force mode with every entry unknown, and an
// unknown entry always reaches the device.
class CRenderManagerContext final : public IRenderManagerContext {
public:
    static constexpr uint32_t kStreamCount = 1;

    explicit CRenderManagerContext(Platform::Gfx::Device* device);

    using IRenderManagerContext::SetRenderState;
    using IRenderManagerContext::SetTextureStageState;

    DeviceResult SetForceMode(bool on) override;
    DeviceResult SetVertexShader(uint32_t handle) override;
    DeviceResult SetIndices(Platform::Gfx::IndexBuffer* indexBuffer) override;
    DeviceResult SetStreamSource(uint32_t stream, Platform::Gfx::VertexBuffer* buffer, uint32_t offset,
                                 uint32_t stride) override;
    DeviceResult SetRenderState(Platform::Gfx::RenderState state, uint32_t value) override;
    DeviceResult SetTexture(uint32_t stage, Platform::Gfx::Texture* texture) override;
    DeviceResult SetTextureStageState(uint32_t stage, Platform::Gfx::TextureStageState type,
                                      uint32_t value) override;
    DeviceResult SetTransform(uint32_t index, const Matrix3* matrix) override;
    DeviceResult GetTransform(uint32_t index, Matrix3* out) const override;
    DeviceResult DrawPrimitive(Platform::Gfx::PrimitiveType type, uint32_t startVertex,
                               uint32_t primitiveCount) override;
    DeviceResult DrawIndexedPrimitive(Platform::Gfx::PrimitiveType type, uint32_t baseVertexIndex, uint32_t minIndex,
                                      uint32_t vertexCount, uint32_t startIndex, uint32_t primitiveCount) override;
    DeviceResult Clear(uint32_t rectCount, const Platform::IntRect* rects, uint32_t flags, uint32_t color, float z,
                       uint32_t stencil) override;

    bool IsForceMode() const { return m_Force; }
    // Every entry becomes unknown again, as after a reset of the device.
    void Forget();

private:
    struct StreamSource {
        Platform::Gfx::VertexBuffer* buffer = nullptr;
        uint32_t offset = 0;
        uint32_t stride = 0;
        friend bool operator==(const StreamSource&, const StreamSource&) = default;
    };

    // Whether a set of `value` over `cached` must reach the device; stores the value.
    template <class T>
    bool Changes(std::optional<T>& cached, const T& value)
    {
        if (!m_Force && cached && *cached == value) {
            return false;
        }
        cached = value;
        return true;
    }

    Platform::Gfx::Device* m_Device;
    bool m_Force = true;
    std::optional<uint32_t> m_VertexShader;
    std::optional<Platform::Gfx::IndexBuffer*> m_Indices;
    std::array<std::optional<StreamSource>, kStreamCount> m_Streams;
    std::array<std::optional<uint32_t>, Platform::Gfx::kRenderStateCount> m_RenderStates;
    std::array<std::optional<Platform::Gfx::Texture*>, Platform::Gfx::kTextureStageCount> m_Textures;
    std::array<std::array<std::optional<uint32_t>, Platform::Gfx::kTextureStageStateCount>,
               Platform::Gfx::kTextureStageCount>
        m_StageStates;
    std::array<Matrix3, kTransformCount> m_Transforms;
};

} // namespace KavellEngine
