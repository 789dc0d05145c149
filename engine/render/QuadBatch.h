#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderFrameParts.h"
#include "platform/device/GfxTypes.h"
#include "platform/device/RefCounted.h"
#include "platform/device/Surface.h"

namespace KavellEngine {

class CDynamicVertexBuffer;
class RenderManager;

// {left, top, right, bottom} texture coordinates.
struct UvRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 1.0f;
    float bottom = 1.0f;
};

// What quads must share to be drawn by one call.
struct BatchState {
    uint8_t filter = 0; // 0 point sampling, otherwise bilinear
    uint8_t pixelOffset = 0;
    Platform::Gfx::Texture* texture = nullptr;
    uint32_t material = 0;

    friend bool operator==(const BatchState&, const BatchState&) = default;
};

// The textured quads of a frame, collected as pre-transformed vertices in runs of equal state and
// drawn with one indexed draw per run when the state changes, the batch is full or the frame ends.
class QuadBatch final : public IQuadBatch {
public:
    struct Segment {
        BatchState state;
        uint32_t triangleCount = 0;
        uint32_t vertexCount = 0;
    };

    static constexpr uint32_t kInitialVertexCapacity = 64;
    static constexpr uint32_t kVertexGrowth = 128;
    static constexpr uint32_t kQuadCapacity = 2000;
    static constexpr uint32_t kUnknownTextureColour = 0xFFFF00FF;

    explicit QuadBatch(RenderManager& renderManager);
    ~QuadBatch() override;
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // IQuadBatch
    bool Initialize() override;
    void RestoreDeviceObjects() override;
    void Flush() override;

    void ApplyDefaultStates();
    // Null only flushes; otherwise flushes a full batch and continues or opens a segment.
    void SetBatchState(const BatchState* state);
    // The unit quad (corners at +-0.5) transformed by `matrix`.
    void AddQuad(const Matrix3& matrix, const UvRect& uvRect, uint32_t textureId, uint32_t colour, uint32_t material,
                 uint8_t filter, uint8_t pixelOffset);
    // Corners and texture coordinates in the order left-bottom, right-bottom, right-top, left-top.
    void AddTexturedQuad(const Matrix3& matrix, const std::array<Point2, 4>& corners, const std::array<Point2, 4>& uvs,
                         uint32_t textureId, uint32_t colour, uint32_t material, uint8_t filter, uint8_t pixelOffset);
    void BindBuffers();
    void ApplyBlendMode(uint32_t material, uint8_t filter, bool textured);

    // Scales the unit quad to width x height and puts its top-left corner at (x, y).
    static Matrix3 MakeRectMatrix(float width, float height, float x, float y);

    const std::vector<Segment>& GetSegments() const { return m_Segments; }
    const Platform::Gfx::ScreenVertex* GetVertices() const { return m_Vertices.get(); }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetVertexCapacity() const { return m_VertexCapacity; }
    Platform::Gfx::IndexBuffer* GetIndexBuffer() const { return m_IndexBuffer.Get(); }
    // The vertex buffer the last flush drew from.
    CDynamicVertexBuffer* GetCurrentVertexBuffer() const { return m_VertexBuffers[m_CurrentBuffer].get(); }

private:
    void AddVertices(const BatchState& state, const std::array<Point2, 4>& corners, const std::array<Point2, 4>& uvs,
                     uint32_t colour);
    void ReleaseBuffers();

    RenderManager& m_RenderManager;
    std::vector<Segment> m_Segments;
    std::unique_ptr<Platform::Gfx::ScreenVertex[]> m_Vertices;
    uint32_t m_VertexCapacity = kInitialVertexCapacity;
    uint32_t m_VertexCount = 0;
    std::array<std::unique_ptr<CDynamicVertexBuffer>, 2> m_VertexBuffers;
    uint32_t m_CurrentBuffer = 0;
    Platform::Gfx::Ref<Platform::Gfx::IndexBuffer> m_IndexBuffer;
    uint32_t m_QuadCapacity = kQuadCapacity;
};

} // namespace KavellEngine
