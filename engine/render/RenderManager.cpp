/*
 * Owns the graphics device and carries it through creation, drawing, loss and recovery, steered by
 * m_DeviceState. RenderFrame is the hub: it repairs or remakes the device when the recovery bit is
 * set, and draws and presents when a redraw was requested. CreateDevice takes an adapter from
 * ChooseAdapter and builds the state cache, quad batch and canvases on the new device. A device
 * reset has a fixed order: ReleaseDeviceObjects, ResetDevice, RestoreDeviceObjects.
 */
#include "engine/render/RenderManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/FatalErrors.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderEventSubscriber.h"
#include "engine/render/ResourceManager.h"
#include "engine/render/TextRenderer.h"
#include "platform/system/System.h"
#include "platform/window/Window.h"
#include "platform/window/WindowSystem.h"

namespace KavellEngine {

using namespace Platform::Gfx;

namespace {

constexpr uint32_t kNoDisplayTextId = 902;
constexpr uint32_t kOutOfVideoMemoryTextId = 904;
constexpr uint32_t kMinTextureSide = 1024;
constexpr uint32_t kLostPollMilliseconds = 100;
constexpr uint32_t kRecreateRetryMilliseconds = 1000;

// A lower rank is tried earlier; a type outside the three listed ranks last.
int DeviceTypeRank(DeviceType type)
{
    switch (type) {
    case DeviceType::Hal:
        return 0;
    case DeviceType::Software:
        return 1;
    case DeviceType::Reference:
        return 2;
    }
    return 3;
}

// Candidates in the order they are tried: by device type, then those with hardware transform
// and lighting first.
bool TriedBefore(const Caps& a, const Caps& b)
{
    const int rankA = DeviceTypeRank(a.deviceType);
    const int rankB = DeviceTypeRank(b.deviceType);
    if (rankA != rankB) {
        return rankA < rankB;
    }
    return (a.devCaps & DevCaps::HwTransformAndLight) && !(b.devCaps & DevCaps::HwTransformAndLight);
}

} // namespace

// The two buffers of capacity 0 serve as list heads: CreateVertexBuffer and CreateIndexBuffer link
// behind them, and the release and restore loops start at Next().
RenderManager::RenderManager(std::unique_ptr<IRenderHost> host)
    : m_Host(std::move(host)),
      m_VertexBuffers(std::make_unique<CDynamicVertexBuffer>(0)),
      m_IndexBuffers(std::make_unique<CDynamicIndexBuffer>(0))
{
    if (ResourceManager* resources = ResourceManager::Get()) {
        resources->SetRenderHost(this);
    }
}

QuadBatch* RenderManager::GetTypedQuadBatch() const
{
    return dynamic_cast<QuadBatch*>(m_QuadBatch.get());
}

RenderManager::~RenderManager()
{
    m_CanvasManager.reset();
    m_QuadBatch.reset();
    m_TextRenderer.reset();
    m_VertexBuffers.reset();
    m_IndexBuffers.reset();
    m_Context.reset();
    m_DeviceState = None;
    m_Device = nullptr;
    m_Subscribers.clear();
    // Another manager may have registered since; its registration must stay.
    if (ResourceManager* resources = ResourceManager::Get(); resources && resources->GetRenderHost() == this) {
        resources->SetRenderHost(nullptr);
    }
}

void RenderManager::SetClearColour(uint32_t argb)
{
    m_ClearColor = argb;
    m_ClearEachFrame = true;
}

// Rebuilds the parameters from nothing, so changes made to them elsewhere are lost. The back
// buffer format depends on what CreateDevice last found for the adapter.
void RenderManager::FillPresentParameters(bool fullscreen)
{
    PresentParameters& params = m_PresentParams;
    params = {};
    params.backBufferWidth = static_cast<uint32_t>(std::max(m_Host->GetScreenWidth(), 1));
    params.backBufferHeight = static_cast<uint32_t>(std::max(m_Host->GetScreenHeight(), 1));
    params.backBufferFormat = fullscreen ? m_FullscreenFormat : m_DesktopFormat;
    params.backBufferCount = 1;
    params.multiSampleType = 0;
    params.swapEffect = SwapEffect::Flip;
    params.deviceWindow = m_Window;
    params.windowed = !fullscreen;
    params.enableAutoDepthStencil = true;
    params.autoDepthStencilFormat = Format::D16;
    params.flags = 0;
    params.fullScreenRefreshRateInHz = 0;
    params.fullScreenPresentationInterval = fullscreen ? PresentInterval::One : PresentInterval::Default;
}

bool RenderManager::Initialize(Platform::Window& window, bool fullscreen)
{
    m_Window = &window;
    // This first fill matters for its windowed flag: CreateDevice reads the wish from there and
    // fills again once it knows the formats.
    FillPresentParameters(fullscreen);
    if (!m_TextRenderer) {
        m_TextRenderer = std::make_unique<TextRenderer>();
    }
    if (!CreateDevice()) {
        return false;
    }
    ClearTarget(0.0f);
    m_DeviceState = Running;
    return true;
}

void RenderManager::ClearTarget(float z)
{
    m_Context->Clear(0, nullptr, ClearFlag::Target, m_ClearColor, z, 0);
}

// Filters the adapters, sorts what is left and takes the first with large enough textures.
// Adapters in failedAdapters are passed over, which is how CreateDevice moves on to another after
// a failure.
bool RenderManager::ChooseAdapter(const std::vector<AdapterIdentifier>& failedAdapters, Adapter& chosen)
{
    Ref<Graphics> graphics = Ref<Graphics>::Adopt(CreateGraphics(kInterfaceVersion));
    if (!graphics) {
        m_ForcedSoftware = true;
        return false;
    }
    const Platform::MonitorId windowMonitor = Platform::Windowing().MonitorFromWindow(*m_Window);
    std::vector<SoftwareDeviceEntry> autoDetect;
    if (m_AutoDetectSoftware) {
        autoDetect = m_Host->LoadSoftwareDeviceList();
    }

    std::vector<Caps> candidates;
    for (uint32_t ordinal = 0; ordinal < graphics->GetAdapterCount(); ++ordinal) {
        AdapterIdentifier identifier;
        if (Failed(graphics->GetAdapterIdentifier(ordinal, 0, identifier))) {
            continue;
        }
        if (std::find(failedAdapters.begin(), failedAdapters.end(), identifier) != failedAdapters.end()) {
            continue;
        }
        if (graphics->GetAdapterMonitor(ordinal) != windowMonitor) {
            continue;
        }
        if (std::any_of(autoDetect.begin(), autoDetect.end(), [&](const SoftwareDeviceEntry& entry) {
                return entry.Matches(identifier.vendorId, identifier.deviceId);
            })) {
            continue;
        }
        Caps caps;
        // The reference device is asked for only when the hardware one fails, so an adapter gives
        // at most one candidate.
        if (Succeeded(graphics->GetDeviceCaps(ordinal, DeviceType::Hal, caps)) ||
            Succeeded(graphics->GetDeviceCaps(ordinal, DeviceType::Reference, caps))) {
            candidates.push_back(caps);
        }
    }
    if (candidates.empty()) {
        return false;
    }
    std::stable_sort(candidates.begin(), candidates.end(), TriedBefore);
    // Both sides must reach 1024: a limit of 2048 by 512 is turned down.
    const auto qualified = std::find_if(candidates.begin(), candidates.end(), [](const Caps& caps) {
        return caps.maxTextureWidth >= kMinTextureSide && caps.maxTextureHeight >= kMinTextureSide;
    });
    if (qualified == candidates.end()) {
        m_ForcedSoftware = true;
        return false;
    }
    // The chosen adapter shares the graphics object, since CreateDevice goes on calling it after
    // this function has let go of its own reference.
    chosen.graphics = graphics;
    chosen.caps = *qualified;
    m_SoftwareDevice = false;
    return true;
}

// Tries adapters until one yields a device. Each failed pass adds its adapter to failedAdapters,
// so the loop ends either with a device or with ChooseAdapter finding nothing, which shows the
// fatal message. An existing device skips the loop, so DestroyDevice must run first for a real
// recreation.
bool RenderManager::CreateDevice()
{
    Platform::WindowSystem& windowing = Platform::Windowing();
    std::vector<AdapterIdentifier> failedAdapters;
    while (!m_Device) {
        Adapter adapter;
        if (!ChooseAdapter(failedAdapters, adapter)) {
            ShowFatalMessage(kNoDisplayTextId);
            return false;
        }
        Graphics& graphics = *adapter.graphics;
        const Caps& caps = adapter.caps;
        const uint32_t ordinal = caps.adapterOrdinal;
        AdapterIdentifier identifier;
        graphics.GetAdapterIdentifier(ordinal, 0, identifier);

        // Both conditions count: a Reference device that reports hardware transform still gets
        // software vertex processing.
        const uint32_t vertexProcessing =
            (caps.devCaps & DevCaps::HwTransformAndLight) && caps.deviceType == DeviceType::Hal
                ? Create::HardwareVertexProcessing
                : Create::SoftwareVertexProcessing;
        DisplayMode mode;
        if (Succeeded(graphics.GetAdapterDisplayMode(ordinal, mode))) {
            m_DesktopFormat = mode.format;
        }
        // 32-bit colour is preferred and 16-bit is the fallback. An adapter with neither is given
        // up even when a window was asked for.
        if (Succeeded(graphics.CheckDeviceFormat(ordinal, caps.deviceType, Format::X8R8G8B8, 0,
                                                 ResourceType::Texture, Format::A8R8G8B8))) {
            m_FullscreenFormat = Format::X8R8G8B8;
        } else if (Succeeded(graphics.CheckDeviceFormat(ordinal, caps.deviceType, Format::R5G6B5, 0,
                                                        ResourceType::Texture, Format::R5G6B5))) {
            m_FullscreenFormat = Format::R5G6B5;
        } else {
            failedAdapters.push_back(identifier);
            continue;
        }
        // The argument is copied before the parameters are cleared, so the requested mode survives
        // the refill with the new formats.
        FillPresentParameters(!m_PresentParams.windowed);

        // A window as large as its monitor cannot be shown framed: the device goes full screen
        // with the format and interval chosen for the window.
        const Platform::IntSize outer = m_Window->OuterSizeForClient(
            {static_cast<int>(m_PresentParams.backBufferWidth), static_cast<int>(m_PresentParams.backBufferHeight)});
        const auto windowMonitor = windowing.GetMonitorInfo(windowing.MonitorFromWindow(*m_Window));
        // With a 1280 by 1024 client on a 1280 by 1024 monitor, the outer width is at least 1280,
        // so the test holds. Equality in one direction is enough.
        if (m_PresentParams.windowed && windowMonitor &&
            (windowMonitor->area.Width() <= outer.width || windowMonitor->area.Height() <= outer.height)) {
            m_PresentParams.windowed = false;
            m_Host->ApplyFullscreenStyle();
        }

        Ref<Device> device;
        if (Failed(graphics.CreateDevice(ordinal, caps.deviceType, m_Window, vertexProcessing, m_PresentParams,
                                         device.Receive()))) {
            failedAdapters.push_back(identifier);
            continue;
        }
        m_Device = device;
        m_AdapterCaps = caps;
        m_AdapterMonitor = graphics.GetAdapterMonitor(ordinal);
        if (const auto monitor = windowing.GetMonitorInfo(m_AdapterMonitor)) {
            m_Host->SetMonitorSize(monitor->area.Width(), monitor->area.Height());
        }
    }

    m_AutoDetectSoftware = false;
    m_Context = std::make_unique<CRenderManagerContext>(m_Device.Get());
    SetDefaultRenderStates();
    if (m_QuadBatchFactory) {
        // The batch is made for every new device, whereas the canvas manager below is made once
        // and survives DestroyDevice.
        m_QuadBatch = m_QuadBatchFactory(*this);
        if (!m_QuadBatch || !m_QuadBatch->Initialize()) {
            return false;
        }
    }
    if (!m_CanvasManager && m_CanvasManagerFactory) {
        m_CanvasManager = m_CanvasManagerFactory(*this);
    }
    if (m_CanvasManager && !m_CanvasManager->IsUsable()) {
        return false;
    }
    m_Host->ResetStepBase();
    return RestoreDeviceObjects();
}

void RenderManager::SetDefaultRenderStates()
{
    CRenderManagerContext& context = *m_Context;
    context.SetForceMode(true);
    context.SetRenderState(RenderState::CullMode, Cull::None);
    context.SetRenderState(RenderState::Lighting, 0u);
    context.SetRenderState(RenderState::ZEnable, 0u);
    // With these three states a pixel of alpha 0 is dropped and one of alpha 1 out of 255 is
    // drawn.
    context.SetRenderState(RenderState::AlphaTestEnable, 1u);
    context.SetRenderState(RenderState::AlphaRef, 1u);
    context.SetRenderState(RenderState::AlphaFunc, Cmp::GreaterEqual);
    context.SetRenderState(RenderState::ZFunc, Cmp::Greater);
    context.SetForceMode(false);
}

// A lost device that comes back is drawn in a later call, while a recreated one can be drawn in
// the same call.
void RenderManager::RenderFrame()
{
    if (m_DeviceState == None) {
        return;
    }
    if (m_DeviceState & kRecoveryBit) {
        if (m_DeviceState == OutOfVideoMemory) {
            ExitOutOfVideoMemory();
        }
        if (m_DeviceState == Lost) {
            RecoverLostDevice();
            return;
        }
        // The remaining recovery states need a new device. A failed attempt leaves the state as it
        // is, so the next call tries again, after a pause of one second.
        DestroyDevice();
        if (!CreateDevice()) {
            Platform::System().Sleep(kRecreateRetryMilliseconds);
            return;
        }
        m_DeviceState = Running;
        m_RedrawRequested = true;
    }
    if (m_DeviceState != Running || !m_RedrawRequested) {
        return;
    }
    DrawFrame();
}

void RenderManager::RecoverLostDevice()
{
    if (!m_Device) {
        // Nothing to reset: make a new device on the next pass.
        m_DeviceState = Recreate;
        return;
    }
    const Result cooperative = m_Device->TestCooperativeLevel();
    if (cooperative == Result::DeviceNotReset) {
        ReleaseDeviceObjects();
        // On a failed reset ResetDevice has already set the next state, so returning here must not
        // overwrite it.
        if (!ResetDevice() || !RestoreDeviceObjects()) {
            return;
        }
    } else if (cooperative == Result::Ok) {
        ReleaseDeviceObjects();
        RestoreDeviceObjects();
    } else {
        // Still lost: the state stays Lost and the next RenderFrame asks again.
        Platform::System().Sleep(kLostPollMilliseconds);
        return;
    }
    m_DeviceState = Running;
    m_RedrawRequested = true;
}

void RenderManager::DrawFrame()
{
    m_Device->BeginScene();
    // Tells ResetDevice to end and reopen the scene if the user interface switches the mode while
    // drawing.
    m_InScene = true;
    m_Context->SetRenderState(RenderState::CullMode, Cull::None);
    if (m_ClearEachFrame) {
        m_Context->Clear(0, nullptr, ClearFlag::Target | ClearFlag::ZBuffer, m_ClearColor, 1.0f, 0);
    } else {
        m_Context->Clear(0, nullptr, ClearFlag::ZBuffer, 0, 1.0f, 0);
    }

    // Cleared just before the drawing that may set it. After a reset in mid-frame the flush and
    // the canvases' EndFrame are skipped, while the frame is still ended and presented.
    m_ResetDuringFrame = false;
    m_Host->DrawUserInterface();
    if (!m_ResetDuringFrame) {
        if (m_QuadBatch) {
            m_QuadBatch->Flush();
        }
        if (m_CanvasManager) {
            m_CanvasManager->EndFrame();
        }
    }

    m_Device->EndScene();
    m_InScene = false;
    const Result presented = m_Device->Present(nullptr, nullptr, nullptr, nullptr);
    if (presented == Result::DeviceLost) {
        m_DeviceState = Lost;
        m_RedrawRequested = true;
    }
    m_Host->OnFramePresented();
    if (Succeeded(presented)) {
        ++m_FrameCounter;
    }
}

// Presents without drawing. It neither counts the frame nor calls OnFramePresented.
void RenderManager::PresentOnly()
{
    if (m_DeviceState != Running || !m_Device) {
        return;
    }
    if (m_Device->Present(nullptr, nullptr, nullptr, nullptr) != Result::DeviceLost) {
        return;
    }
    Platform::System().Sleep(kLostPollMilliseconds);
    m_DeviceState = Lost;
    m_RedrawRequested = true;
    // In an unlocked session the window is asked to repaint after a second pause, 200 milliseconds
    // in all; in a locked one it is left alone.
    if (!m_Host->IsSessionLocked()) {
        Platform::System().Sleep(kLostPollMilliseconds);
        m_Window->Invalidate();
    }
}

// Expects ReleaseDeviceObjects to have run, as both callers do, because device buffers left alive
// can make the reset fail.
bool RenderManager::ResetDevice()
{
    // A reset has to happen outside a scene.
    if (m_InScene) {
        m_Device->EndScene();
    }
    const Result result = m_Device->Reset(m_PresentParams);
    if (Failed(result)) {
        // The state picks the recovery: OutOfVideoMemory ends the program, Lost polls the device,
        // and the others lead RenderFrame to make a new one.
        switch (result) {
        case Result::OutOfVideoMemory:
            m_DeviceState = OutOfVideoMemory;
            break;
        case Result::DriverInternalError:
            m_DeviceState = DriverError;
            break;
        case Result::DeviceLost:
        case Result::NotAvailable:
            m_DeviceState = Lost;
            break;
        default:
            m_DeviceState = ResetFailed;
            break;
        }
        m_RedrawRequested = true;
        return false;
    }
    // The reset device is back at its default states, whatever the cache remembers.
    m_Context->Forget();
    SetDefaultRenderStates();
    if (m_InScene) {
        m_Device->BeginScene();
    }
    m_ResetDuringFrame = true;
    return true;
}

void RenderManager::ReleaseDeviceObjects()
{
    if (m_TextRenderer) {
        m_TextRenderer->ClearTextCaches();
    }
    if (m_CanvasManager) {
        m_CanvasManager->OnDeviceLost();
    }
    for (CDynamicVertexBuffer* buffer = m_VertexBuffers->Next(); buffer; buffer = buffer->Next()) {
        buffer->ReleaseDeviceBuffer();
    }
    for (CDynamicIndexBuffer* buffer = m_IndexBuffers->Next(); buffer; buffer = buffer->Next()) {
        buffer->ReleaseDeviceBuffer();
    }
    // A subscriber may remove others while it is told; those are not called afterwards.
    const std::set<RenderEventSubscriber*> subscribers = m_Subscribers;
    // One added during the loop is not in the copy and is not told.
    for (RenderEventSubscriber* subscriber : subscribers) {
        if (m_Subscribers.count(subscriber)) {
            subscriber->OnDeviceLost();
        }
    }
}

bool RenderManager::RestoreDeviceObjects()
{
    // The buffers come first because the quad batch binds its own when it is restored.
    for (CDynamicVertexBuffer* buffer = m_VertexBuffers->Next(); buffer; buffer = buffer->Next()) {
        buffer->CreateDeviceBuffer(m_Device.Get());
    }
    for (CDynamicIndexBuffer* buffer = m_IndexBuffers->Next(); buffer; buffer = buffer->Next()) {
        buffer->CreateDeviceBuffer(m_Device.Get());
    }
    if (m_QuadBatch) {
        m_QuadBatch->RestoreDeviceObjects();
    }
    if (m_CanvasManager && !m_CanvasManager->OnDeviceRestored()) {
        return false;
    }
    RestoreHardwareCursor();
    ClearTarget(0.0f);
    const std::set<RenderEventSubscriber*> subscribers = m_Subscribers;
    for (RenderEventSubscriber* subscriber : subscribers) {
        if (m_Subscribers.count(subscriber)) {
            subscriber->OnDeviceRestored();
        }
    }
    return true;
}

// Leaves the canvas manager and the text renderer alive for the next device. Without a context
// there are no device objects to release, so it can also follow a CreateDevice that failed early.
void RenderManager::DestroyDevice()
{
    if (m_Context) {
        ReleaseDeviceObjects();
    }
    m_Host->DropDeviceTextures();
    m_QuadBatch.reset();
    m_Context.reset();
    m_Device = nullptr;
}

void RenderManager::SetFullscreen(bool fullscreen)
{
    // Window to window does nothing; full screen to full screen still resets the device.
    if (!m_Device || (m_PresentParams.windowed && !fullscreen)) {
        return;
    }
    m_PresentParams.windowed = !fullscreen;
    m_SwitchingMode = true;
    ReleaseDeviceObjects();
    if (!ResetDevice() || !RestoreDeviceObjects()) {
        // Replaces the state ResetDevice set, so the next RenderFrame goes through
        // RecoverLostDevice whatever the cause.
        m_DeviceState = Lost;
    }
    m_SwitchingMode = false;
    m_RedrawRequested = true;
}

void RenderManager::CheckMonitorChange()
{
    if (!m_Window || !m_Device) {
        return;
    }
    Platform::WindowSystem& windowing = Platform::Windowing();
    if (windowing.MonitorFromWindow(*m_Window) == m_AdapterMonitor) {
        return;
    }
    const auto oldMonitor = windowing.GetMonitorInfo(m_AdapterMonitor);
    // A partly moved window keeps its device. With the old monitor spanning x from 0 to 1920, a
    // window from 1800 to 2600 still overlaps it, but one from 2000 to 2800 does not and leads to
    // Recreate.
    if (!oldMonitor || Platform::Intersect(m_Window->GetWindowRect(), oldMonitor->area).IsEmpty()) {
        m_DeviceState = Recreate;
        m_RedrawRequested = true;
    }
}

std::unique_ptr<CDynamicVertexBuffer> RenderManager::CreateVertexBuffer(uint32_t capacity)
{
    auto buffer = std::make_unique<CDynamicVertexBuffer>(capacity);
    // Linking puts the buffer in reach of the release and restore loops; the caller owns it.
    buffer->LinkAfter(*m_VertexBuffers);
    buffer->CreateDeviceBuffer(m_Device.Get());
    return buffer;
}

std::unique_ptr<CDynamicIndexBuffer> RenderManager::CreateIndexBuffer()
{
    auto buffer = std::make_unique<CDynamicIndexBuffer>();
    buffer->LinkAfter(*m_IndexBuffers);
    buffer->CreateDeviceBuffer(m_Device.Get());
    return buffer;
}

void RenderManager::ExitOutOfVideoMemory()
{
    ShowFatalMessage(kOutOfVideoMemoryTextId);
    // _Exit runs no destructors and need not flush streams, so open output is flushed by hand.
    std::fflush(nullptr);
    std::_Exit(kExitCodeOutOfVideoMemory);
}

} // namespace KavellEngine
