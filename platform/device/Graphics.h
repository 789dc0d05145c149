#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "platform/device/GfxTypes.h"
#include "platform/device/RefCounted.h"

namespace Platform {
class WindowSystem;
}

namespace Platform::Gfx {

class Device;

// One display adapter as the graphics object describes it. Every adapter is served by the
// software rasterizer; the description only decides what the queries answer.
struct AdapterDesc {
    AdapterIdentifier identifier;
    MonitorId monitor = 0;
    DisplayMode currentMode;
    std::vector<DisplayMode> modes;
    std::vector<DeviceType> deviceTypes{DeviceType::Hal}; // the types GetDeviceCaps answers for
    Caps caps;                                            // deviceType and adapterOrdinal are filled in
    std::vector<Format> textureFormats{Format::A8R8G8B8, Format::X8R8G8B8}; // CheckDeviceFormat's yes
};

// Results the next calls are to give instead of their own, each taken once and in order; an
// empty list lets the calls run normally. Shared by the graphics object and its devices, so a
// test can script a device after making it.
struct DeviceFaults {
    std::deque<Result> createDevice;
    std::deque<Result> testCooperativeLevel;
    std::deque<Result> reset;
    std::deque<Result> present;
    std::deque<Result> createTexture;

    // The next scripted result of a list, or Ok.
    static Result Take(std::deque<Result>& results);
};

struct GraphicsEnvironment {
    bool available = true; // false: CreateGraphics gives null
    std::vector<AdapterDesc> adapters;
    std::shared_ptr<DeviceFaults> faults = std::make_shared<DeviceFaults>();
};

// An adapter for each monitor of the window system, at the monitor's size.
GraphicsEnvironment DescribeMonitors(const WindowSystem& windows);
// The adapter a test gets unless it describes others: one 1280 x 1024 display on monitor 1.
AdapterDesc TestAdapter();

// The entry object: the adapters, their modes and abilities, and device creation.
class Graphics final : public RefCounted {
public:
    explicit Graphics(const GraphicsEnvironment& environment);

    uint32_t GetAdapterCount() const { return static_cast<uint32_t>(m_Adapters.size()); }
    Result GetAdapterIdentifier(uint32_t adapter, uint32_t flags, AdapterIdentifier& identifier) const;
    uint32_t GetAdapterModeCount(uint32_t adapter) const;
    Result EnumAdapterModes(uint32_t adapter, uint32_t mode, DisplayMode& displayMode) const;
    Result GetAdapterDisplayMode(uint32_t adapter, DisplayMode& displayMode) const;
    Result CheckDeviceFormat(uint32_t adapter, DeviceType type, Format adapterFormat, uint32_t usage,
                             ResourceType resourceType, Format checkFormat) const;
    Result GetDeviceCaps(uint32_t adapter, DeviceType type, Caps& caps) const;
    MonitorId GetAdapterMonitor(uint32_t adapter) const;
    // The device presents in the parameters' device window, or else in the focus window.
    // Fills the parameters' zero fields with the values chosen.
    Result CreateDevice(uint32_t adapter, DeviceType type, Window* focusWindow, uint32_t behaviorFlags,
                        PresentParameters& params, Device** device);

private:
    bool HasType(uint32_t adapter, DeviceType type) const;

    std::vector<AdapterDesc> m_Adapters;
    std::shared_ptr<DeviceFaults> m_Faults;
};

// A new graphics object for the interface version kInterfaceVersion; null when the version
// differs or graphics are unavailable.
Graphics* CreateGraphics(uint32_t interfaceVersion);

// Installs the environment CreateGraphics describes; null describes the window system's monitors.
void SetGraphicsEnvironment(GraphicsEnvironment* environment);

// Installs a test environment (TestAdapter only) for the lifetime of the scope.
class ScopedTestGraphics {
public:
    ScopedTestGraphics();
    ~ScopedTestGraphics() { SetGraphicsEnvironment(nullptr); }
    ScopedTestGraphics(const ScopedTestGraphics&) = delete;
    ScopedTestGraphics& operator=(const ScopedTestGraphics&) = delete;

    GraphicsEnvironment* operator->() { return &environment; }
    DeviceFaults& Faults() { return *environment.faults; }

    GraphicsEnvironment environment;
};

} // namespace Platform::Gfx
