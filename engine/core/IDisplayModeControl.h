#pragma once

namespace KavellEngine {

// The engine's display mode as the profiles see it: the full-screen flag and the switch.
class IDisplayModeControl {
public:
    virtual ~IDisplayModeControl() = default;
    virtual bool IsFullscreen() const = 0;
    virtual void SetFullscreen(bool fullscreen) = 0;
};

} // namespace KavellEngine
