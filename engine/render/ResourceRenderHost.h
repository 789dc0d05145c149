#pragma once

#include <cstdint>

namespace Platform::Gfx {
class Device;
}

namespace KavellEngine {

// What texture resources need of the render manager: its device, the count of presented frames
// by which resource age is measured, and the state it must enter when a texture cannot be made.
class IResourceRenderHost {
public:
    virtual ~IResourceRenderHost() = default;

    // Null while there is no device; texture creation then fails.
    virtual Platform::Gfx::Device* GetDevice() const = 0;
    virtual uint32_t GetFrameCounter() const = 0;

    // A texture creation that found the device out of video memory or lost sets the render
    // manager's device state (IRenderService::DeviceState), asks for a redraw and marks the frame
    // being drawn as interrupted by a reset, so that it is not finished.
    virtual void SetDeviceState(uint32_t state) = 0;
    virtual void SetRedrawFlags() = 0;
    virtual void SetResetDuringFrame(bool reset) = 0;
};

} // namespace KavellEngine
