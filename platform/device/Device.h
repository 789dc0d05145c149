#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "platform/device/GfxTypes.h"
#include "platform/device/Graphics.h"
#include "platform/device/RefCounted.h"
#include "platform/device/Surface.h"

namespace Platform::Gfx {

// The drawing device: fixed-function drawing of pre-transformed vertices with one texture
// stage, rasterised in software into 32-bit surfaces and presented in its window.
//
// It keeps the rules of the interface it stands in for where callers can see them: pixel
// centres on whole coordinates, top-left filling, render targets that are read back by copying,
// one Clear, BeginScene and EndScene pairing, references held on whatever is set on it. What the
// stage reads: colour and alpha operations Disable, SelectArg1, SelectArg2 and Modulate over
// Texture, Diffuse (also Current) and TextureFactor; point or bilinear filtering with clamped
// addressing; a stage without a texture samples opaque white. Later stages, lighting, fog and
// dithering are not drawn.
class Device final : public RefCounted {
public:
    static Result Create(const AdapterDesc& adapter, const Caps& caps, std::shared_ptr<DeviceFaults> faults,
                         Window* focusWindow, PresentParameters& params, Device** device);

    Result TestCooperativeLevel();
    // Makes the back buffer and depth buffer anew and returns every state to its default.
    Result Reset(PresentParameters& params);
    // Shows the back buffer in the device window; rectangles and regions are not supported and
    // must be null.
    Result Present(const IntRect* source, const IntRect* dest, Window* overrideWindow, const void* dirtyRegion);
    Result GetBackBuffer(uint32_t index, BackBufferType type, Surface** surface);
    Result GetDeviceCaps(Caps& caps) const;
    Result GetDisplayMode(DisplayMode& mode) const;

    Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                         Texture** texture);
    Result CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool, VertexBuffer** buffer);
    Result CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool, IndexBuffer** buffer);
    // A lockable surface in system memory.
    Result CreateImageSurface(uint32_t width, uint32_t height, Format format, Surface** surface);
    // Copies rectangles between surfaces of one format without scaling; null rectangles copy the
    // whole source, null points keep each rectangle's place.
    Result CopyRects(Surface* source, const IntRect* rects, uint32_t count, Surface* dest, const IntPoint* points);

    // A null target keeps the current one; a null depth surface draws without depth.
    Result SetRenderTarget(Surface* target, Surface* depth);
    Result GetRenderTarget(Surface** surface);
    Result GetDepthStencilSurface(Surface** surface);

    Result BeginScene();
    Result EndScene();
    Result Clear(uint32_t count, const IntRect* rects, uint32_t flags, uint32_t color, float z, uint32_t stencil);

    Result SetRenderState(RenderState state, uint32_t value);
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    Result SetRenderState(RenderState state, E value)
    {
        return SetRenderState(state, static_cast<uint32_t>(value));
    }
    Result GetRenderState(RenderState state, uint32_t& value) const;
    Result SetTextureStageState(uint32_t stage, TextureStageState type, uint32_t value);
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    Result SetTextureStageState(uint32_t stage, TextureStageState type, E value)
    {
        return SetTextureStageState(stage, type, static_cast<uint32_t>(value));
    }
    Result GetTextureStageState(uint32_t stage, TextureStageState type, uint32_t& value) const;
    Result SetTexture(uint32_t stage, Texture* texture);
    Result GetTexture(uint32_t stage, Texture** texture);

    // The vertex layout by its Fvf code; only Fvf::ScreenVertex can be drawn.
    Result SetVertexShader(uint32_t handle);
    Result GetVertexShader(uint32_t& handle) const;
    Result SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t stride);
    Result GetStreamSource(uint32_t stream, VertexBuffer** buffer, uint32_t& stride);
    Result SetIndices(IndexBuffer* buffer, uint32_t baseVertexIndex);
    Result GetIndices(IndexBuffer** buffer, uint32_t& baseVertexIndex);

    // Triangle and line lists. Indices and vertices are checked against their buffers; a call
    // that would read outside them draws nothing and fails.
    Result DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount);
    Result DrawIndexedPrimitive(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                                uint32_t primitiveCount);
    // Draws from the caller's memory; afterwards stream 0 has no buffer, as with the original.
    Result DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride);

    bool InScene() const { return m_InScene; }
    Window* GetWindow() const { return m_Window; }

private:
    Device(const AdapterDesc& adapter, const Caps& caps, std::shared_ptr<DeviceFaults> faults, Window* focusWindow);
    ~Device() override = default;

    Result ApplyPresentParameters(PresentParameters& params);
    void SetDefaultStates();
    Result Render(PrimitiveType type, size_t primitiveCount);

    AdapterDesc m_Adapter;
    Caps m_Caps;
    std::shared_ptr<DeviceFaults> m_Faults;
    Window* m_FocusWindow;
    Window* m_Window = nullptr;
    PresentParameters m_Params;

    Ref<Surface> m_BackBuffer;
    Ref<Surface> m_AutoDepth;
    Ref<Surface> m_RenderTarget;
    Ref<Surface> m_Depth;
    Ref<Texture> m_Textures[kTextureStageCount];
    Ref<VertexBuffer> m_Stream;
    uint32_t m_StreamStride = 0;
    Ref<IndexBuffer> m_Indices;
    uint32_t m_BaseVertexIndex = 0;
    uint32_t m_VertexShader = 0;
    uint32_t m_RenderStates[kRenderStateCount] = {};
    uint32_t m_StageStates[kTextureStageCount][kTextureStageStateCount] = {};
    bool m_InScene = false;

    std::vector<ScreenVertex> m_Vertices; // the vertices of the draw being made, in drawing order
};

} // namespace Platform::Gfx
