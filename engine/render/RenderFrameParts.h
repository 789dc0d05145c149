#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineSettings.h"

namespace KavellEngine {

class RenderManager;

// What the render manager needs of the engine around it.
class IRenderHost {
public:
    virtual ~IRenderHost() = default;
    // The logical screen: the size of the back buffer.
    virtual int GetScreenWidth() const = 0;
    virtual int GetScreenHeight() const = 0;
    // Draws the whole user-interface tree between the frame's BeginScene and EndScene.
    virtual void DrawUserInterface() = 0;
    // After each Present, whether it succeeded or not, while the game exists.
    virtual void OnFramePresented() = 0;
    virtual bool IsSessionLocked() const = 0;
    // A device was made on the monitor of this size.
    virtual void SetMonitorSize(int width, int height) = 0;
    // The device was made full screen although a window was asked for.
    virtual void ApplyFullscreenStyle() = 0;
    virtual void ResetStepBase() = 0;
    // Every texture resource drops its device texture; it is loaded again on its next use.
    virtual void DropDeviceTextures() = 0;
    virtual std::vector<SoftwareDeviceEntry> LoadSoftwareDeviceList() = 0;
};

// The batch of textured quads a frame is drawn with; made anew with every device.
class IQuadBatch {
public:
    virtual ~IQuadBatch() = default;
    virtual bool Initialize() = 0;
    // Sets its default states again and binds its buffers, with the state cache in force mode.
    virtual void RestoreDeviceObjects() = 0;
    virtual void Flush() = 0;
};

// The render canvases; made with the first device and kept.
class IRenderCanvasManager {
public:
    virtual ~IRenderCanvasManager() = default;
    virtual bool IsUsable() const = 0;
    virtual void EndFrame() = 0;
    virtual void OnDeviceLost() = 0;
    virtual bool OnDeviceRestored() = 0;
};

using QuadBatchFactory = std::function<std::unique_ptr<IQuadBatch>(RenderManager&)>;
using CanvasManagerFactory = std::function<std::unique_ptr<IRenderCanvasManager>(RenderManager&)>;

} // namespace KavellEngine
