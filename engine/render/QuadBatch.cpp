/*
 * Turns quads into screen-space vertices in CPU memory and replays them segment by segment on the
 * device. AddQuad and AddTexturedQuad resolve the texture and hand transformed corners to
 * AddVertices, which lets SetBatchState continue or open a segment before it stores four vertices.
 * Flush copies the vertices to one of two alternating vertex buffers and walks the segments in
 * order over a fixed index buffer. Initialize must succeed before anything is drawn, and segments
 * hold plain texture pointers, so a texture has to live until the flush.
 */
#include "engine/render/QuadBatch.h"

#include <algorithm>
#include <cstring>

#include "engine/render/BlendModes.h"
#include "engine/render/DynamicBuffers.h"
#include "engine/render/RenderManager.h"
#include "engine/render/ResourceManager.h"
#include "engine/render/ResourceTexture.h"

namespace KavellEngine {

using namespace Platform::Gfx;

namespace {

constexpr uint32_t kVerticesPerQuad = 4;
constexpr uint32_t kIndicesPerQuad = 6;
constexpr uint32_t kTrianglesPerQuad = 2;
// One reciprocal w for all vertices keeps colour and texture interpolation linear across a quad.
constexpr float kRhw = 0.5f;
constexpr float kPixelOffset = 0.5f;

} // namespace

QuadBatch::QuadBatch(RenderManager& renderManager)
    : m_RenderManager(renderManager), m_Vertices(std::make_unique<ScreenVertex[]>(kInitialVertexCapacity))
{
}

QuadBatch::~QuadBatch()
{
    ReleaseBuffers();
}

void QuadBatch::ReleaseBuffers()
{
    for (auto& buffer : m_VertexBuffers) {
        buffer.reset();
    }
    m_IndexBuffer = nullptr;
}

// Builds the buffers for the full capacity: 2000 quads, which is 8000 vertices and 12000 indices.
// A failure releases whatever was already made, so the batch holds either all its buffers or none;
// Flush relies on this by testing just the first one.
bool QuadBatch::Initialize()
{
    const uint32_t vertexCapacity = m_QuadCapacity * kVerticesPerQuad;
    for (auto& buffer : m_VertexBuffers) {
        buffer = m_RenderManager.CreateVertexBuffer(vertexCapacity);
        if (!buffer || !buffer->GetDeviceBuffer()) {
            ReleaseBuffers();
            return false;
        }
    }
    Device* device = m_RenderManager.GetDevice();
    const uint32_t indexBytes = m_QuadCapacity * kIndicesPerQuad * sizeof(uint16_t);
    if (!device || Failed(device->CreateIndexBuffer(indexBytes, Usage::WriteOnly, Format::Index16, Pool::Managed,
                                                    m_IndexBuffer.Receive()))) {
        ReleaseBuffers();
        return false;
    }
    uint8_t* locked = nullptr;
    if (Failed(m_IndexBuffer->Lock(0, indexBytes, &locked, 0))) {
        ReleaseBuffers();
        return false;
    }
    auto* indices = reinterpret_cast<uint16_t*>(locked);
    for (uint32_t quad = 0; quad < m_QuadCapacity; ++quad) {
        // Quad 1 gets the indices 4, 5, 6, 4, 6, 7. The highest index is 1999 * 4 + 3 = 7999; with
        // 16-bit indices the capacity must not exceed 16384 quads.
        const auto first = static_cast<uint16_t>(quad * kVerticesPerQuad);
        const uint16_t quadIndices[kIndicesPerQuad] = {
            first, uint16_t(first + 1), uint16_t(first + 2), first, uint16_t(first + 2), uint16_t(first + 3)};
        std::memcpy(indices + quad * kIndicesPerQuad, quadIndices, sizeof(quadIndices));
    }
    m_IndexBuffer->Unlock();
    ApplyDefaultStates();
    return true;
}

void QuadBatch::RestoreDeviceObjects()
{
    if (IRenderManagerContext* context = m_RenderManager.GetContext()) {
        // Forced mode stays on through BindBuffers; ApplyDefaultStates turns it off at its end.
        context->SetForceMode(true);
        BindBuffers();
    }
    ApplyDefaultStates();
}

void QuadBatch::ApplyDefaultStates()
{
    IRenderManagerContext* context = m_RenderManager.GetContext();
    if (!context) {
        return;
    }
    context->SetForceMode(true);
    context->SetRenderState(RenderState::AlphaTestEnable, 1u);
    context->SetRenderState(RenderState::AlphaBlendEnable, 1u);
    context->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    context->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    context->SetRenderState(RenderState::ZEnable, 0u);
    context->SetRenderState(RenderState::ZWriteEnable, 0u);
    context->SetRenderState(RenderState::ZFunc, Cmp::Greater);
    context->SetRenderState(RenderState::TextureFactor, Material::DebugFill);
    context->SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture);
    context->SetTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
    context->SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::Modulate);
    context->SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Texture);
    context->SetTextureStageState(0, TextureStageState::AlphaArg2, TextureArg::Diffuse);
    context->SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::Modulate);
    context->SetTextureStageState(0, TextureStageState::MagFilter, Filter::Point);
    context->SetTextureStageState(0, TextureStageState::MinFilter, Filter::Point);
    context->SetTextureStageState(0, TextureStageState::MipFilter, Filter::Point);
    context->SetTextureStageState(0, TextureStageState::AddressU, TextureAddress::Clamp);
    context->SetTextureStageState(0, TextureStageState::AddressV, TextureAddress::Clamp);
    context->SetForceMode(false);
}

void QuadBatch::SetBatchState(const BatchState* state)
{
    // A full batch, 8000 vertices, is drawn before the next quad is added, so the vertices fit the
    // device buffers. The flush also empties the segments, so a new one is opened below even if
    // the state is the same.
    if (m_VertexCount > 0 && (!state || m_VertexCount >= m_QuadCapacity * kVerticesPerQuad)) {
        Flush();
    }
    if (!state) {
        return;
    }
    if (!m_Segments.empty() && m_Segments.back().state == *state) {
        return;
    }
    m_Segments.push_back({*state, 0, 0});
}

void QuadBatch::AddQuad(const Matrix3& matrix, const UvRect& uvRect, uint32_t textureId, uint32_t colour,
                        uint32_t material, uint8_t filter, uint8_t pixelOffset)
{
    // Screen y grows downwards, so the corners with y = +0.5 are the bottom ones and take
    // uvRect.bottom.
    static constexpr std::array<Point2, 4> kUnitCorners = {{{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}}};
    const std::array<Point2, 4> uvs = {{{uvRect.left, uvRect.bottom},
                                        {uvRect.right, uvRect.bottom},
                                        {uvRect.right, uvRect.top},
                                        {uvRect.left, uvRect.top}}};
    AddTexturedQuad(matrix, kUnitCorners, uvs, textureId, colour, material, filter, pixelOffset);
}

void QuadBatch::AddTexturedQuad(const Matrix3& matrix, const std::array<Point2, 4>& corners,
                                const std::array<Point2, 4>& uvs, uint32_t textureId, uint32_t colour,
                                uint32_t material, uint8_t filter, uint8_t pixelOffset)
{
    std::array<Point2, 4> moved;
    for (size_t i = 0; i < corners.size(); ++i) {
        moved[i] = TransformPoint(matrix, corners[i]);
    }
    BatchState state{filter, pixelOffset, nullptr, material};
    if (material == Material::NoTexture) {
        // Without a texture the filter has no effect; zeroing it lets such quads share a segment
        // whatever filter was asked for.
        state.filter = 0;
    } else if (const ResourceTexture* resource = FindTextureResource(textureId)) {
        // A texture that could not be loaded draws with its own material and no texture, so a
        // mask layer still writes its depth unseen; only an id that names nothing shows magenta.
        state.texture = resource->GetDeviceTexture();
    } else {
        state.material = Material::NoTexture;
        state.filter = 0;
        colour = kUnknownTextureColour;
    }
    AddVertices(state, moved, uvs, colour);
}

void QuadBatch::AddVertices(const BatchState& state, const std::array<Point2, 4>& corners,
                            const std::array<Point2, 4>& uvs, uint32_t colour)
{
    // This must come first: it may flush and set m_VertexCount back to zero, and it makes sure
    // that m_Segments.back() exists for the counts below.
    SetBatchState(&state);
    // The capacity grows from 64 to 192, 320 and so on; the 17th quad needs 68 vertices and causes
    // the first step. One step is enough, as 128 exceeds the four vertices added.
    if (m_VertexCount + kVerticesPerQuad > m_VertexCapacity) {
        const uint32_t capacity = m_VertexCapacity + kVertexGrowth;
        auto grown = std::make_unique<ScreenVertex[]>(capacity);
        std::copy_n(m_Vertices.get(), m_VertexCount, grown.get());
        m_Vertices = std::move(grown);
        m_VertexCapacity = capacity;
    }
    const float depth = QuadDepth(state.material);
    const float offset = state.pixelOffset ? kPixelOffset : 0.0f;
    ScreenVertex* vertex = m_Vertices.get() + m_VertexCount;
    for (size_t i = 0; i < corners.size(); ++i) {
        vertex[i] = {corners[i].x - offset, corners[i].y - offset, depth, kRhw, colour, uvs[i].x, uvs[i].y};
    }
    m_VertexCount += kVerticesPerQuad;
    Segment& segment = m_Segments.back();
    segment.triangleCount += kTrianglesPerQuad;
    segment.vertexCount += kVerticesPerQuad;
}

void QuadBatch::BindBuffers()
{
    IRenderManagerContext* context = m_RenderManager.GetContext();
    if (!context) {
        return;
    }
    if (CDynamicVertexBuffer* buffer = m_VertexBuffers[m_CurrentBuffer].get()) {
        buffer->Bind(*context, 0);
    }
    context->SetIndices(m_IndexBuffer.Get());
}

void QuadBatch::ApplyBlendMode(uint32_t material, uint8_t filter, bool textured)
{
    if (IRenderManagerContext* context = m_RenderManager.GetContext()) {
        // The qualified name picks the free function; unqualified, the lookup would stop at this
        // method.
        KavellEngine::ApplyBlendMode(*context, material, filter, textured);
    }
}

// Draws the segments in the order they were opened and then empties the batch. Without a context
// or buffers the quads are dropped as well, so none carry over into a later flush.
void QuadBatch::Flush()
{
    IRenderManagerContext* context = m_RenderManager.GetContext();
    CDynamicVertexBuffer* buffer = nullptr;
    if (context && m_VertexCount > 0 && m_VertexBuffers[0]) {
        // The two buffers take turns, so the vertices do not go into the buffer that the flush
        // just before drew from.
        m_CurrentBuffer ^= 1;
        buffer = m_VertexBuffers[m_CurrentBuffer].get();
    }
    if (buffer) {
        BindBuffers();
        buffer->Append(m_VertexCount, m_Vertices.get(), nullptr);
        buffer->Bind(*context, 0);
        uint32_t drawnTriangles = 0;
        for (const Segment& segment : m_Segments) {
            const uint32_t triangles = segment.triangleCount;
            if (triangles == 0) {
                continue;
            }
            ApplyBlendMode(segment.state.material, segment.state.filter, true);
            context->SetTexture(0, segment.state.texture);
            // Two triangles use four vertices and six indices, hence the factors 2 and 3. After a
            // segment of 2 triangles, one of 4 starts at index 6 and refers to vertices below 12.
            context->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, (drawnTriangles + triangles) * 2,
                                          drawnTriangles * 3, triangles);
            drawnTriangles += triangles;
            // Depth goes back to 1.0 after such a segment, so what it and earlier ones wrote no
            // longer affects later quads.
            if (segment.state.material & Material::MaskClear) {
                context->Clear(0, nullptr, ClearFlag::ZBuffer, 0, 1.0f, 0);
            }
        }
    }
    m_Segments.clear();
    m_VertexCount = 0;
}

Matrix3 QuadBatch::MakeRectMatrix(float width, float height, float x, float y)
{
    // For a 100 x 50 rectangle at (10, 20) the translation is (60, 45), and the unit corner (-0.5,
    // -0.5) lands at 60 - 50 = 10 and 45 - 25 = 20.
    return Matrix3{{width, 0.0f, 0.0f, 0.0f, height, 0.0f, x + width * 0.5f, y + height * 0.5f, 1.0f}};
}

} // namespace KavellEngine
