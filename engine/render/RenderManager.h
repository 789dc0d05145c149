#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/EngineServices.h"
#include "engine/core/Singleton.h"
#include "engine/render/DynamicBuffers.h"
#include "engine/render/RenderFrameParts.h"
#include "engine/render/RenderManagerContext.h"
#include "engine/render/ResourceRenderHost.h"
#include "platform/device/Device.h"
#include "platform/device/Graphics.h"

namespace KavellEngine {

class QuadBatch;
class RenderEventSubscriber;
class TextRenderer;

// The process ends with this code after telling the player that video memory ran out.
constexpr int kExitCodeOutOfVideoMemory = 1;

// The single owner of the graphics device: chooses the adapter, makes the device for the render
// window, owns what lives on it, draws one frame on request and carries the device through loss,
// reset and re-creation. The resource manager that exists when it is made reaches the device
// through it.
class RenderManager final : public IRenderService, public IResourceRenderHost, public Singleton<RenderManager> {
public:
    explicit RenderManager(std::unique_ptr<IRenderHost> host);
    ~RenderManager() override;

    // Until the quad batch and the canvases exist, frames are drawn without them.
    void SetQuadBatchFactory(QuadBatchFactory factory) { m_QuadBatchFactory = std::move(factory); }
    void SetCanvasManagerFactory(CanvasManagerFactory factory) { m_CanvasManagerFactory = std::move(factory); }

    // IRenderService
    void SetClearColour(uint32_t argb) override;
    void SetSoftwareDevice(bool on) override { m_SoftwareDevice = on; }
    void SetAutoDetectSoftware(bool on) override { m_AutoDetectSoftware = on; }
    bool Initialize(Platform::Window& window, bool fullscreen) override;
    uint32_t GetDeviceState() const override { return m_DeviceState; }
    void RenderFrame() override;
    void PresentOnly() override;
    void CheckMonitorChange() override;
    void SetFullscreen(bool fullscreen) override;
    bool IsWindowed() const override { return m_PresentParams.windowed; }
    bool IsSwitchingMode() const override { return m_SwitchingMode; }
    bool IsSoftwareDevice() const override { return m_SoftwareDevice; }
    bool IsForcedSoftware() const override { return m_ForcedSoftware; }
    bool IsBackBuffer16Bit() const override { return m_PresentParams.backBufferFormat == Platform::Gfx::Format::R5G6B5; }
    void RequestRedraw() override { m_RedrawRequested = true; }
    bool TopHardwareCursorActive() const override { return false; }

    bool CreateDevice();
    bool ResetDevice();
    void ReleaseDeviceObjects();
    bool RestoreDeviceObjects();
    void DestroyDevice();
    void SetDefaultRenderStates();
    // Without hardware cursors there is nothing to restore.
    bool RestoreHardwareCursor() { return false; }

    // Dynamic buffers linked into the lists that device loss and restore walk; the device
    // buffer is made at once if there is a device.
    std::unique_ptr<CDynamicVertexBuffer> CreateVertexBuffer(uint32_t capacity);
    std::unique_ptr<CDynamicIndexBuffer> CreateIndexBuffer();

    void AddSubscriber(RenderEventSubscriber* subscriber) { m_Subscribers.insert(subscriber); }
    void RemoveSubscriber(RenderEventSubscriber* subscriber) { m_Subscribers.erase(subscriber); }

    Platform::Gfx::Device* GetDevice() const override { return m_Device.Get(); }
    IRenderManagerContext* GetContext() const { return m_Context.get(); }
    IQuadBatch* GetQuadBatch() const { return m_QuadBatch.get(); }
    // The batch as the engine's quad batch, for those who add quads to it; null without a
    // device or when another batch stands in for it.
    QuadBatch* GetTypedQuadBatch() const;
    IRenderCanvasManager* GetCanvasManager() const { return m_CanvasManager.get(); }
    // Made by Initialize, before the device; kept until the render manager goes.
    TextRenderer* GetTextRenderer() const { return m_TextRenderer.get(); }
    uint32_t GetFrameCounter() const override { return m_FrameCounter; }
    const Platform::Gfx::PresentParameters& GetPresentParameters() const { return m_PresentParams; }
    const Platform::Gfx::Caps& GetAdapterCaps() const { return m_AdapterCaps; }
    Platform::MonitorId GetAdapterMonitor() const { return m_AdapterMonitor; }
    bool IsAutoDetectSoftware() const { return m_AutoDetectSoftware; }
    bool IsInScene() const { return m_InScene; }
    uint32_t GetClearColour() const { return m_ClearColor; }
    void SetClearEachFrame(bool on) { m_ClearEachFrame = on; }
    // For texture creation, which may see the device lost or out of memory in mid-frame.
    void SetDeviceState(uint32_t state) override { m_DeviceState = state; }
    void SetRedrawFlags() override { m_RedrawRequested = true; }
    void SetResetDuringFrame(bool on) override { m_ResetDuringFrame = on; }

private:
    struct Adapter {
        Platform::Gfx::Ref<Platform::Gfx::Graphics> graphics;
        Platform::Gfx::Caps caps;
    };

    void FillPresentParameters(bool fullscreen);
    bool ChooseAdapter(const std::vector<Platform::Gfx::AdapterIdentifier>& failedAdapters, Adapter& chosen);
    // The frame from BeginScene to the frame counter.
    void DrawFrame();
    // Recovery of a lost device: Running again, or still Lost for the next pass.
    void RecoverLostDevice();
    void ClearTarget(float z);
    [[noreturn]] void ExitOutOfVideoMemory();

    std::set<RenderEventSubscriber*> m_Subscribers;
    std::unique_ptr<IRenderHost> m_Host;
    QuadBatchFactory m_QuadBatchFactory;
    CanvasManagerFactory m_CanvasManagerFactory;
    std::unique_ptr<CRenderManagerContext> m_Context;
    std::unique_ptr<IQuadBatch> m_QuadBatch;
    std::unique_ptr<IRenderCanvasManager> m_CanvasManager;
    std::unique_ptr<TextRenderer> m_TextRenderer;
    std::unique_ptr<CDynamicVertexBuffer> m_VertexBuffers;
    std::unique_ptr<CDynamicIndexBuffer> m_IndexBuffers;
    Platform::Window* m_Window = nullptr;
    uint32_t m_ClearColor = 0;
    bool m_ClearEachFrame = true;
    Platform::Gfx::Caps m_AdapterCaps;
    Platform::Gfx::Format m_DesktopFormat = Platform::Gfx::Format::X8R8G8B8;
    Platform::Gfx::Format m_FullscreenFormat = Platform::Gfx::Format::X8R8G8B8;
    Platform::MonitorId m_AdapterMonitor = 0;
    Platform::Gfx::Ref<Platform::Gfx::Device> m_Device;
    Platform::Gfx::PresentParameters m_PresentParams;
    bool m_SoftwareDevice = false;
    bool m_AutoDetectSoftware = false;
    bool m_ForcedSoftware = false;
    bool m_InScene = false;
    bool m_RedrawRequested = true;
    uint32_t m_FrameCounter = 0;
    bool m_ResetDuringFrame = false;
    bool m_SwitchingMode = false;
    uint32_t m_DeviceState = None;
};

} // namespace KavellEngine
