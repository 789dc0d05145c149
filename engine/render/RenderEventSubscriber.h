#pragma once

namespace KavellEngine {

// Base of the objects that hold device resources of their own: they drop them when the device
// objects are released and make them again when they are restored. An object registers itself
// with the render manager that exists when it is made.
class RenderEventSubscriber {
public:
    RenderEventSubscriber();
    virtual ~RenderEventSubscriber();
    virtual void OnDeviceLost() = 0;
    virtual void OnDeviceRestored() = 0;

    RenderEventSubscriber(const RenderEventSubscriber&) = delete;
    RenderEventSubscriber& operator=(const RenderEventSubscriber&) = delete;
};

} // namespace KavellEngine
