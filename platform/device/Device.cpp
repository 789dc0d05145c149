/*
 * Holds the state of a drawing device that renders in software, and turns draw calls into work for
 * the rasterizer. Create and Reset both pass through ApplyPresentParameters, which builds the back
 * buffer and then restores the default states. The setters check their own arguments and store
 * them. The draw calls gather vertices into the shared scratch array m_Vertices, after which
 * Render copies the current states into a PixelState and runs the Rasterizer. Present hands the
 * back buffer to a window and is refused while a scene is open. A few calls can also return a
 * failure scripted in the shared DeviceFaults.
 */
#include "platform/device/Device.h"

#include <algorithm>
#include <cstring>

#include "platform/device/Rasterizer.h"
#include "platform/device/SpanKernels.h"
#include "platform/device/SpanRenderer.h"
#include "platform/window/Window.h"

namespace Platform::Gfx {

namespace {

// The bytes taken from each vertex, and so the smallest stride a draw call accepts. With a larger
// stride the bytes between vertices are skipped.
constexpr uint32_t kVertexSize = sizeof(ScreenVertex);

// State values serve directly as array positions, so a value from a caller must be checked against
// the array's size before it is used.
uint32_t Index(RenderState state)
{
    return static_cast<uint32_t>(state);
}

uint32_t Index(TextureStageState type)
{
    return static_cast<uint32_t>(type);
}

// The vertices a list of primitives takes; 0 for kinds the device does not draw.
uint32_t VerticesFor(PrimitiveType type, uint32_t primitiveCount)
{
    // The draw calls also ask with a count of 1 to learn whether a kind is drawn at all, since a
    // count of 0 gives 0 for every kind.
    switch (type) {
    case PrimitiveType::TriangleList: return primitiveCount * 3;
    case PrimitiveType::LineList: return primitiveCount * 2;
    default: return 0;
    }
}

// Gives the caller a reference of its own, which the caller must release. When nothing is held,
// *out becomes null and the result is NotFound; getters for which an empty slot is normal turn
// that into Ok.
template <class T>
Result HandOut(const Ref<T>& held, T** out)
{
    if (!out) {
        return Result::InvalidCall;
    }
    *out = held.Get();
    if (!*out) {
        return Result::NotFound;
    }
    (*out)->AddRef();
    return Result::Ok;
}

} // namespace

Result Device::Create(const AdapterDesc& adapter, const Caps& caps, std::shared_ptr<DeviceFaults> faults,
                      Window* focusWindow, PresentParameters& params, Device** device)
{
    auto* created = new Device(adapter, caps, std::move(faults), focusWindow);
    // The device is unusable until this succeeds, since it supplies the window, the back buffer
    // and the default states. On failure *device is left as it was, so callers must go by the
    // result.
    const Result result = created->ApplyPresentParameters(params);
    if (Failed(result)) {
        created->Release();
        return result;
    }
    *device = created;
    return Result::Ok;
}

Device::Device(const AdapterDesc& adapter, const Caps& caps, std::shared_ptr<DeviceFaults> faults, Window* focusWindow)
    : m_Adapter(adapter), m_Caps(caps), m_Faults(std::move(faults)), m_FocusWindow(focusWindow)
{
}

// Works on a copy and changes members only after every check has passed and the surfaces exist. A
// failure therefore leaves the device, and the caller's params, as they were.
Result Device::ApplyPresentParameters(PresentParameters& params)
{
    // A window named in the parameters wins over the focus window; one of them must be there.
    Window* window = params.deviceWindow ? params.deviceWindow : m_FocusWindow;
    if (!window || params.backBufferCount > 3 || params.multiSampleType != 0) {
        return Result::InvalidCall;
    }
    PresentParameters chosen = params;
    // A request for 0 back buffers is stored as 1. Whatever the number, up to the accepted 3, one
    // surface is created.
    chosen.backBufferCount = std::max<uint32_t>(chosen.backBufferCount, 1);
    // Size and format are filled in only for windowed mode; a fullscreen caller has to give them
    // itself.
    if (chosen.windowed) {
        const IntSize client = window->GetClientSize();
        // An empty client area still gives a back buffer of at least 1 by 1.
        if (chosen.backBufferWidth == 0) chosen.backBufferWidth = static_cast<uint32_t>(std::max(client.width, 1));
        if (chosen.backBufferHeight == 0) chosen.backBufferHeight = static_cast<uint32_t>(std::max(client.height, 1));
        if (chosen.backBufferFormat == Format::Unknown) chosen.backBufferFormat = m_Adapter.currentMode.format;
    }
    // D16 is the one depth format accepted for the automatic depth buffer, and the surface below
    // is created with it.
    if (!Surface::IsColorFormat(chosen.backBufferFormat) ||
        (chosen.enableAutoDepthStencil && chosen.autoDepthStencilFormat != Format::D16)) {
        return Result::InvalidCall;
    }
    Ref<Surface> backBuffer = Ref<Surface>::Adopt(Surface::Create(chosen.backBufferWidth, chosen.backBufferHeight,
                                                                  chosen.backBufferFormat, Usage::RenderTarget,
                                                                  Pool::Default, false));
    Ref<Surface> depth;
    if (chosen.enableAutoDepthStencil) {
        depth = Ref<Surface>::Adopt(Surface::Create(chosen.backBufferWidth, chosen.backBufferHeight, Format::D16,
                                                    Usage::DepthStencil, Pool::Default, false));
    }
    if (!backBuffer || (chosen.enableAutoDepthStencil && !depth)) {
        return Result::InvalidCall;
    }
    // The flags have opposite meanings, so equal values mean the window is in the wrong mode. The
    // switch comes after the last point of failure, so refused parameters do not disturb the
    // window.
    if (window->IsFullscreen() == chosen.windowed) {
        window->SetFullscreen(!chosen.windowed, m_Adapter.monitor);
    }
    m_Window = window;
    m_Params = chosen;
    // The caller gets the filled-in values back: a windowed request with zero size over a 640 by
    // 480 client area returns 640 and 480.
    params = chosen;
    m_BackBuffer = backBuffer;
    m_AutoDepth = depth;
    // This has to follow the two assignments above, because the defaults bind these surfaces as
    // render target and depth buffer.
    SetDefaultStates();
    return Result::Ok;
}

// Returns the device to its starting state, which also drops the bound textures, vertex stream and
// indices. After a successful Reset the caller must bind them again.
void Device::SetDefaultStates()
{
    m_RenderTarget = m_BackBuffer;
    m_Depth = m_AutoDepth;
    for (Ref<Texture>& texture : m_Textures) {
        texture = nullptr;
    }
    m_Stream = nullptr;
    m_StreamStride = 0;
    m_Indices = nullptr;
    m_BaseVertexIndex = 0;
    m_VertexShader = 0;
    // A scene left open does not survive a Reset, so the next BeginScene is accepted.
    m_InScene = false;

    // Every state not set below starts at zero. That is how the alpha test and alpha blending
    // begin switched off.
    std::fill(std::begin(m_RenderStates), std::end(m_RenderStates), 0u);
    uint32_t* rs = m_RenderStates;
    // Depth testing starts on only if a depth buffer was created along with the back buffer.
    rs[Index(RenderState::ZEnable)] = m_AutoDepth ? 1 : 0;
    rs[Index(RenderState::ShadeMode)] = static_cast<uint32_t>(Shade::Gouraud);
    rs[Index(RenderState::ZWriteEnable)] = 1;
    // With One and Zero, turning on blending without choosing factors still just replaces the
    // target's colour.
    rs[Index(RenderState::SrcBlend)] = static_cast<uint32_t>(Blend::One);
    rs[Index(RenderState::DestBlend)] = static_cast<uint32_t>(Blend::Zero);
    rs[Index(RenderState::CullMode)] = static_cast<uint32_t>(Cull::CounterClockwise);
    rs[Index(RenderState::ZFunc)] = static_cast<uint32_t>(Cmp::LessEqual);
    rs[Index(RenderState::AlphaFunc)] = static_cast<uint32_t>(Cmp::Always);
    rs[Index(RenderState::TextureFactor)] = 0xFFFFFFFF;
    rs[Index(RenderState::Clipping)] = 1;
    rs[Index(RenderState::Lighting)] = 1;
    rs[Index(RenderState::ColorVertex)] = 1;

    for (uint32_t stage = 0; stage < kTextureStageCount; ++stage) {
        uint32_t* ts = m_StageStates[stage];
        std::fill(ts, ts + kTextureStageStateCount, 0u);
        // Only stage 0 starts active. It multiplies the texture's colour with the current colour
        // and takes alpha from its first argument, the texture.
        const TextureOp colorOp = stage == 0 ? TextureOp::Modulate : TextureOp::Disable;
        const TextureOp alphaOp = stage == 0 ? TextureOp::SelectArg1 : TextureOp::Disable;
        ts[Index(TextureStageState::ColorOp)] = static_cast<uint32_t>(colorOp);
        ts[Index(TextureStageState::ColorArg1)] = static_cast<uint32_t>(TextureArg::Texture);
        ts[Index(TextureStageState::ColorArg2)] = static_cast<uint32_t>(TextureArg::Current);
        ts[Index(TextureStageState::AlphaOp)] = static_cast<uint32_t>(alphaOp);
        ts[Index(TextureStageState::AlphaArg1)] = static_cast<uint32_t>(TextureArg::Texture);
        ts[Index(TextureStageState::AlphaArg2)] = static_cast<uint32_t>(TextureArg::Current);
        // Each stage starts with the coordinate set of its own number.
        ts[Index(TextureStageState::TexCoordIndex)] = stage;
        ts[Index(TextureStageState::AddressU)] = static_cast<uint32_t>(TextureAddress::Clamp);
        ts[Index(TextureStageState::AddressV)] = static_cast<uint32_t>(TextureAddress::Clamp);
        ts[Index(TextureStageState::MagFilter)] = static_cast<uint32_t>(Filter::Point);
        ts[Index(TextureStageState::MinFilter)] = static_cast<uint32_t>(Filter::Point);
        ts[Index(TextureStageState::MipFilter)] = static_cast<uint32_t>(Filter::None);
    }
}

Result Device::TestCooperativeLevel()
{
    // The answer comes from the fault script alone; no state of the device is looked at.
    return DeviceFaults::Take(m_Faults->testCooperativeLevel);
}

Result Device::Reset(PresentParameters& params)
{
    const Result scripted = DeviceFaults::Take(m_Faults->reset);
    // A scripted failure returns before anything changes, so the old back buffer and all bindings
    // are still in place.
    if (Failed(scripted)) {
        return scripted;
    }
    return ApplyPresentParameters(params);
}

Result Device::Present(const IntRect* source, const IntRect* dest, Window* overrideWindow, const void* dirtyRegion)
{
    // The whole back buffer is always presented, so any request for a part of it is refused. These
    // checks come before the script is asked, so a call refused here takes no scripted result.
    if (m_InScene || source || dest || dirtyRegion) {
        return Result::InvalidCall;
    }
    const Result scripted = DeviceFaults::Take(m_Faults->present);
    if (Failed(scripted)) {
        return scripted;
    }
    // The override holds for this call only; m_Window stays the same.
    Window* window = overrideWindow ? overrideWindow : m_Window;
    const Surface& frame = *m_BackBuffer;
    const bool shown = window->PresentFrame(frame.ColorPixels(),
                                            {static_cast<int>(frame.Width()), static_cast<int>(frame.Height())},
                                            frame.Pitch());
    return shown ? Result::Ok : Result::InvalidCall;
}

Result Device::GetBackBuffer(uint32_t index, BackBufferType type, Surface** surface)
{
    // There is one back buffer to hand out, at index 0, whatever backBufferCount says.
    if (index != 0 || type != BackBufferType::Mono) {
        return Result::InvalidCall;
    }
    return HandOut(m_BackBuffer, surface);
}

Result Device::GetDeviceCaps(Caps& caps) const
{
    caps = m_Caps;
    return Result::Ok;
}

Result Device::GetDisplayMode(DisplayMode& mode) const
{
    mode = m_Adapter.currentMode;
    return Result::Ok;
}

Result Device::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                             Texture** texture)
{
    if (!texture) {
        return Result::InvalidCall;
    }
    *texture = nullptr;
    // n & (n - 1) clears the lowest set bit, leaving zero for a power of two: 64 & 63 is 0, but 96
    // & 95 is 64. Zero passes this test as well, so the condition below rejects it separately.
    const bool powerOfTwo = (width & (width - 1)) == 0 && (height & (height - 1)) == 0;
    // Textures have a single level. The size limits come from the caps, and the square and
    // power-of-two rules apply only when their caps bits are set.
    if (levels != 1 || width == 0 || height == 0 || width > m_Caps.maxTextureWidth || height > m_Caps.maxTextureHeight ||
        ((m_Caps.textureCaps & TextureCaps::SquareOnly) && width != height) ||
        ((m_Caps.textureCaps & TextureCaps::Pow2) && !powerOfTwo)) {
        return Result::InvalidCall;
    }
    // A scripted failure is taken only for a request that is otherwise valid. The caller's pointer
    // is already null by then, so a failure leaves no stale texture in it.
    const Result scripted = DeviceFaults::Take(m_Faults->createTexture);
    if (Failed(scripted)) {
        return scripted;
    }
    *texture = Texture::Create(width, height, usage, format, pool);
    return *texture ? Result::Ok : Result::InvalidCall;
}

Result Device::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool, VertexBuffer** buffer)
{
    if (!buffer || length == 0) {
        return Result::InvalidCall;
    }
    *buffer = new VertexBuffer(length, usage, fvf, pool);
    return Result::Ok;
}

Result Device::CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool, IndexBuffer** buffer)
{
    // Index16 is the only format accepted because DrawIndexedPrimitive reads the buffer as 16-bit
    // values.
    if (!buffer || length == 0 || format != Format::Index16) {
        return Result::InvalidCall;
    }
    *buffer = new IndexBuffer(length, usage, pool);
    return Result::Ok;
}

Result Device::CreateImageSurface(uint32_t width, uint32_t height, Format format, Surface** surface)
{
    if (!surface || !Surface::IsColorFormat(format)) {
        return Result::InvalidCall;
    }
    *surface = Surface::Create(width, height, format, 0, Pool::SystemMemory, true);
    return *surface ? Result::Ok : Result::InvalidCall;
}

Result Device::CopyRects(Surface* source, const IntRect* rects, uint32_t count, Surface* dest, const IntPoint* points)
{
    // Rows are copied as raw 32-bit pixels with no conversion, so both surfaces need the same
    // colour format. Neither may be locked during the copy.
    if (!source || !dest || source->IsDepth() || dest->IsDepth() || source->GetFormat() != dest->GetFormat() ||
        source->IsLocked() || dest->IsLocked() || (count > 0 && !rects)) {
        return Result::InvalidCall;
    }
    const IntRect whole{0, 0, static_cast<int>(source->Width()), static_cast<int>(source->Height())};
    const IntRect destArea{0, 0, static_cast<int>(dest->Width()), static_cast<int>(dest->Height())};
    // Without a rectangle list the whole source is copied once, and count is ignored.
    const uint32_t rectCount = rects ? count : 1;
    for (uint32_t pass = 0; pass < 2; ++pass) {
        // The first pass checks every rectangle, the second copies: a bad one copies nothing.
        for (uint32_t i = 0; i < rectCount; ++i) {
            const IntRect rect = rects ? rects[i] : whole;
            // Without points each rectangle lands at the same position it has in the source.
            const IntPoint to = points ? points[i] : IntPoint{rect.left, rect.top};
            const IntRect target{to.x, to.y, to.x + rect.Width(), to.y + rect.Height()};
            // A rectangle lies inside an area exactly when clipping leaves it unchanged. On a
            // 64-pixel-wide source, one from 60 to 70 would clip to 60 to 64 and is refused, not
            // trimmed.
            if (rect.IsEmpty() || Intersect(rect, whole) != rect || Intersect(target, destArea) != target) {
                return Result::InvalidCall;
            }
            if (pass == 0) {
                continue;
            }
            for (int row = 0; row < rect.Height(); ++row) {
                // memmove permits the two ranges to overlap, which can happen when source and
                // destination are the same surface.
                std::memmove(dest->ColorRow(uint32_t(to.y + row)) + to.x, source->ColorRow(uint32_t(rect.top + row)) + rect.left,
                             sizeof(uint32_t) * size_t(rect.Width()));
            }
        }
    }
    return Result::Ok;
}

Result Device::SetRenderTarget(Surface* target, Surface* depth)
{
    // A null target keeps the current one, and a new depth surface is then measured against that.
    // A null depth, in contrast, removes the depth buffer.
    Surface* newTarget = target ? target : m_RenderTarget.Get();
    if (target && (!(target->GetUsage() & Usage::RenderTarget) || target->IsDepth())) {
        return Result::InvalidCall;
    }
    // Depth rows are addressed with the target's coordinates, so the depth surface must be at
    // least as wide and as high. It may be larger.
    if (depth && (!depth->IsDepth() || depth->Width() < newTarget->Width() || depth->Height() < newTarget->Height())) {
        return Result::InvalidCall;
    }
    m_RenderTarget = Ref<Surface>::Share(newTarget);
    m_Depth = Ref<Surface>::Share(depth);
    return Result::Ok;
}

Result Device::GetRenderTarget(Surface** surface)
{
    return HandOut(m_RenderTarget, surface);
}

Result Device::GetDepthStencilSurface(Surface** surface)
{
    return HandOut(m_Depth, surface);
}

Result Device::BeginScene()
{
    // Scenes do not nest, and each EndScene needs an open one. Present reads the same flag.
    if (m_InScene) {
        return Result::InvalidCall;
    }
    m_InScene = true;
    return Result::Ok;
}

Result Device::EndScene()
{
    if (!m_InScene) {
        return Result::InvalidCall;
    }
    m_InScene = false;
    return Result::Ok;
}

Result Device::Clear(uint32_t count, const IntRect* rects, uint32_t flags, uint32_t color, float z, uint32_t)
{
    // Stencil clearing is refused outright, and asking for depth without a bound depth buffer
    // fails the whole call before any colour is written.
    if ((flags & ClearFlag::Stencil) || ((flags & ClearFlag::ZBuffer) && !m_Depth) || (count > 0 && !rects)) {
        return Result::InvalidCall;
    }
    Surface& target = *m_RenderTarget;
    const IntRect whole{0, 0, static_cast<int>(target.Width()), static_cast<int>(target.Height())};
    // A target without alpha gets a full alpha byte, so 0x00102030 is stored as 0xFF102030.
    const uint32_t fill = target.HasAlpha() ? color : (color | 0xFF000000u);
    const uint16_t depthValue = SpanRenderer::DepthValue(z);
    // With count 0 the loop runs once, over the whole target.
    const uint32_t rectCount = count > 0 ? count : 1;
    for (uint32_t i = 0; i < rectCount; ++i) {
        // Each rectangle is clipped to the target. Depth is cleared over the same clipped area, so
        // a larger depth surface keeps its values outside the target.
        const IntRect area = Intersect(count > 0 ? rects[i] : whole, whole);
        if ((flags & ClearFlag::Target) && area == whole) {
            target.FillColor(fill);
        } else if (flags & ClearFlag::Target) {
            for (int y = area.top; y < area.bottom; ++y) {
                Kernels::Fill(target.ColorRow(uint32_t(y)) + area.left, fill, size_t(area.Width()));
            }
        }
        if (!(flags & ClearFlag::ZBuffer)) {
            continue;
        }
        Surface& depth = *m_Depth;
        // The comparison uses the depth surface's own size, which may exceed the target's; filling
        // it all at once is right only when the area covers it completely.
        if (area == IntRect{0, 0, int(depth.Width()), int(depth.Height())}) {
            depth.FillDepth(depthValue);
            continue;
        }
        for (int y = area.top; y < area.bottom; ++y) {
            Kernels::Fill(depth.DepthRow(uint32_t(y)) + area.left, depthValue, size_t(area.Width()));
        }
    }
    return Result::Ok;
}

Result Device::SetRenderState(RenderState state, uint32_t value)
{
    // Only the state's number is checked. The value is stored as given, and Render casts it to its
    // enumeration when something is drawn.
    if (Index(state) >= kRenderStateCount) {
        return Result::InvalidCall;
    }
    m_RenderStates[Index(state)] = value;
    return Result::Ok;
}

Result Device::GetRenderState(RenderState state, uint32_t& value) const
{
    if (Index(state) >= kRenderStateCount) {
        return Result::InvalidCall;
    }
    value = m_RenderStates[Index(state)];
    return Result::Ok;
}

Result Device::SetTextureStageState(uint32_t stage, TextureStageState type, uint32_t value)
{
    // Both positions are checked because together they index a two-dimensional array.
    if (stage >= kTextureStageCount || Index(type) >= kTextureStageStateCount) {
        return Result::InvalidCall;
    }
    m_StageStates[stage][Index(type)] = value;
    return Result::Ok;
}

Result Device::GetTextureStageState(uint32_t stage, TextureStageState type, uint32_t& value) const
{
    if (stage >= kTextureStageCount || Index(type) >= kTextureStageStateCount) {
        return Result::InvalidCall;
    }
    value = m_StageStates[stage][Index(type)];
    return Result::Ok;
}

Result Device::SetTexture(uint32_t stage, Texture* texture)
{
    if (stage >= kTextureStageCount) {
        return Result::InvalidCall;
    }
    m_Textures[stage] = Ref<Texture>::Share(texture);
    return Result::Ok;
}

Result Device::GetTexture(uint32_t stage, Texture** texture)
{
    if (stage >= kTextureStageCount || !texture) {
        return Result::InvalidCall;
    }
    const Result result = HandOut(m_Textures[stage], texture);
    // A stage with no texture is not an error: the caller gets null and Ok.
    // GetDepthStencilSurface, by contrast, reports NotFound when nothing is bound.
    return result == Result::NotFound ? Result::Ok : result;
}

Result Device::SetVertexShader(uint32_t handle)
{
    // Any handle is accepted here; a draw call later fails unless it is the ScreenVertex format.
    m_VertexShader = handle;
    return Result::Ok;
}

Result Device::GetVertexShader(uint32_t& handle) const
{
    handle = m_VertexShader;
    return Result::Ok;
}

Result Device::SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t stride)
{
    if (stream >= m_Caps.maxStreams) {
        return Result::InvalidCall;
    }
    m_Stream = Ref<VertexBuffer>::Share(buffer);
    // The stride is not checked until a draw call, which refuses one smaller than a vertex.
    m_StreamStride = stride;
    return Result::Ok;
}

Result Device::GetStreamSource(uint32_t stream, VertexBuffer** buffer, uint32_t& stride)
{
    if (stream >= m_Caps.maxStreams || !buffer) {
        return Result::InvalidCall;
    }
    // The stride is written even when no buffer is bound and the caller gets null.
    stride = m_StreamStride;
    const Result result = HandOut(m_Stream, buffer);
    return result == Result::NotFound ? Result::Ok : result;
}

Result Device::SetIndices(IndexBuffer* buffer, uint32_t baseVertexIndex)
{
    m_Indices = Ref<IndexBuffer>::Share(buffer);
    // The base is added to each index when drawing, so it counts vertices, not bytes.
    m_BaseVertexIndex = baseVertexIndex;
    return Result::Ok;
}

Result Device::GetIndices(IndexBuffer** buffer, uint32_t& baseVertexIndex)
{
    if (!buffer) {
        return Result::InvalidCall;
    }
    baseVertexIndex = m_BaseVertexIndex;
    const Result result = HandOut(m_Indices, buffer);
    return result == Result::NotFound ? Result::Ok : result;
}

Result Device::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount)
{
    // The kind is tested before the count, so a kind that is not drawn fails even with no
    // primitives. An empty draw of a known kind succeeds without any buffer bound.
    if (VerticesFor(type, 1) == 0 || primitiveCount > m_Caps.maxPrimitiveCount) {
        return Result::InvalidCall;
    }
    if (primitiveCount == 0) {
        return Result::Ok;
    }
    const uint32_t count = VerticesFor(type, primitiveCount);
    if (!m_Stream || m_StreamStride < kVertexSize) {
        return Result::InvalidCall;
    }
    // The last vertex needs only its own bytes, not a full stride. Starting at vertex 2, one
    // triangle ends with vertex 4, so 4 strides plus kVertexSize bytes must be there. Working in
    // 64 bits keeps a large start from wrapping round.
    const uint64_t lastByte = (uint64_t(startVertex) + count - 1) * m_StreamStride + kVertexSize;
    if (lastByte > m_Stream->Size()) {
        return Result::InvalidCall;
    }
    m_Vertices.resize(count);
    const uint8_t* data = m_Stream->Data() + size_t(startVertex) * m_StreamStride;
    for (uint32_t i = 0; i < count; ++i) {
        // Vertices are copied byte by byte because an arbitrary stride may leave them unaligned
        // for ScreenVertex.
        std::memcpy(&m_Vertices[i], data + size_t(i) * m_StreamStride, kVertexSize);
    }
    return Render(type, primitiveCount);
}

// The two unnamed arguments are ignored; every index is checked against the vertex buffer itself
// instead.
Result Device::DrawIndexedPrimitive(PrimitiveType type, uint32_t, uint32_t, uint32_t startIndex, uint32_t primitiveCount)
{
    if (VerticesFor(type, 1) == 0 || primitiveCount > m_Caps.maxPrimitiveCount) {
        return Result::InvalidCall;
    }
    if (primitiveCount == 0) {
        return Result::Ok;
    }
    const uint32_t count = VerticesFor(type, primitiveCount);
    if (!m_Stream || !m_Indices || m_StreamStride < kVertexSize) {
        return Result::InvalidCall;
    }
    // The index range is checked as a whole first, so the loop can read indices without a test of
    // its own.
    if ((uint64_t(startIndex) + count) * sizeof(uint16_t) > m_Indices->Size()) {
        return Result::InvalidCall;
    }
    // The number of vertices that can be read, where the last may lack the rest of its stride: a
    // buffer of 2 strides plus kVertexSize bytes holds 3. The size test prevents an unsigned
    // subtraction below zero, and the stride is known to be nonzero by now.
    const uint64_t vertexCapacity = m_Stream->Size() < kVertexSize ? 0 : (m_Stream->Size() - kVertexSize) / m_StreamStride + 1;
    m_Vertices.resize(count);
    const uint8_t* indexBytes = m_Indices->Data() + size_t(startIndex) * sizeof(uint16_t);
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t index = 0;
        std::memcpy(&index, indexBytes + size_t(i) * sizeof(uint16_t), sizeof(index));
        // The sum is taken in 64 bits, so a large base cannot wrap round to a small, seemingly
        // valid vertex.
        const uint64_t vertex = uint64_t(m_BaseVertexIndex) + index;
        // One bad index refuses the whole call before anything is drawn. The half-filled scratch
        // array does no harm, since each draw call refills it before rendering.
        if (vertex >= vertexCapacity) {
            return Result::InvalidCall;
        }
        std::memcpy(&m_Vertices[i], m_Stream->Data() + size_t(vertex) * m_StreamStride, kVertexSize);
    }
    return Render(type, primitiveCount);
}

Result Device::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride)
{
    // Too many primitives, an unknown kind and zero primitives all end up as a count of 0 and are
    // refused. The buffered draw calls differ here: they return Ok for zero primitives.
    const uint32_t count = primitiveCount > m_Caps.maxPrimitiveCount ? 0 : VerticesFor(type, primitiveCount);
    if (count == 0 || !vertices || stride < kVertexSize) {
        return Result::InvalidCall;
    }
    m_Vertices.resize(count);
    const auto* data = static_cast<const uint8_t*>(vertices);
    for (uint32_t i = 0; i < count; ++i) {
        std::memcpy(&m_Vertices[i], data + size_t(i) * stride, kVertexSize);
    }
    // Drawing from caller memory unbinds the vertex stream, even if Render then fails.
    // SetStreamSource must be called again before the next buffered draw; the index buffer stays
    // bound.
    m_Stream = nullptr;
    m_StreamStride = 0;
    return Render(type, primitiveCount);
}

// Expects m_Vertices to hold all the vertices of primitiveCount primitives already, which each
// draw call sees to. The states are read afresh every time, so a setter takes effect with the next
// draw.
Result Device::Render(PrimitiveType type, size_t primitiveCount)
{
    if (m_VertexShader != Fvf::ScreenVertex) {
        return Result::InvalidCall;
    }
    const uint32_t* rs = m_RenderStates;
    // Only the first stage's states and texture take part in drawing.
    const uint32_t* ts = m_StageStates[0];
    PixelState state;
    state.target = m_RenderTarget.Get();
    state.depth = m_Depth.Get();
    state.texture = m_Textures[0] ? &m_Textures[0]->Level0() : nullptr;
    state.colorOp = static_cast<TextureOp>(ts[Index(TextureStageState::ColorOp)]);
    // The low four bits choose the argument's source; any bits above them are dropped before the
    // cast.
    state.colorArg1 = static_cast<TextureArg>(ts[Index(TextureStageState::ColorArg1)] & 0xF);
    state.colorArg2 = static_cast<TextureArg>(ts[Index(TextureStageState::ColorArg2)] & 0xF);
    state.alphaOp = static_cast<TextureOp>(ts[Index(TextureStageState::AlphaOp)]);
    state.alphaArg1 = static_cast<TextureArg>(ts[Index(TextureStageState::AlphaArg1)] & 0xF);
    state.alphaArg2 = static_cast<TextureArg>(ts[Index(TextureStageState::AlphaArg2)] & 0xF);
    state.textureFactor = rs[Index(RenderState::TextureFactor)];
    state.minFilter = static_cast<Filter>(ts[Index(TextureStageState::MinFilter)]);
    state.magFilter = static_cast<Filter>(ts[Index(TextureStageState::MagFilter)]);
    state.alphaTest = rs[Index(RenderState::AlphaTestEnable)] != 0;
    state.alphaFunc = static_cast<Cmp>(rs[Index(RenderState::AlphaFunc)]);
    state.alphaRef = rs[Index(RenderState::AlphaRef)];
    // Depth testing needs both the state and a bound depth surface, because SetRenderTarget can
    // remove the surface while the state stays on.
    state.depthTest = rs[Index(RenderState::ZEnable)] != 0 && state.depth;
    state.depthWrite = rs[Index(RenderState::ZWriteEnable)] != 0;
    state.depthFunc = static_cast<Cmp>(rs[Index(RenderState::ZFunc)]);
    state.blend = rs[Index(RenderState::AlphaBlendEnable)] != 0;
    state.srcBlend = static_cast<Blend>(rs[Index(RenderState::SrcBlend)]);
    state.destBlend = static_cast<Blend>(rs[Index(RenderState::DestBlend)]);

    SpanRenderer spans(state);
    Rasterizer rasterizer(spans, static_cast<Cull>(rs[Index(RenderState::CullMode)]),
                          rs[Index(RenderState::ShadeMode)] == static_cast<uint32_t>(Shade::Flat));
    // The draw calls let only the two list kinds through, so whatever is not a triangle list is a
    // line list.
    if (type == PrimitiveType::TriangleList) {
        rasterizer.DrawTriangles(m_Vertices.data(), primitiveCount);
    } else {
        rasterizer.DrawLines(m_Vertices.data(), primitiveCount);
    }
    return Result::Ok;
}

} // namespace Platform::Gfx
