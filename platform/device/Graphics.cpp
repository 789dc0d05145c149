/*
 * Answers questions about display adapters from descriptions prepared beforehand, and creates
 * devices from them. CreateGraphics takes its descriptions from the installed environment if there
 * is one, otherwise from the window system's monitors. The new object copies the adapter list but
 * shares the fault queues, so later edits to an environment's adapters do not reach it, while
 * results scripted later do. The queries then read only the copied list, and CreateDevice hands
 * the chosen adapter, its caps and the same fault queues to the device.
 */
#include "platform/device/Graphics.h"

#include <algorithm>

#include "platform/device/Device.h"
#include "platform/window/WindowSystem.h"

namespace Platform::Gfx {

namespace {

// Returns a reference so that SetGraphicsEnvironment can assign through it. The pointer does not
// own the environment, which must stay alive while it is installed.
GraphicsEnvironment*& InstalledEnvironment()
{
    static GraphicsEnvironment* installed = nullptr;
    return installed;
}

AdapterDesc DescribeAdapter(uint32_t index, MonitorId monitor, uint32_t width, uint32_t height)
{
    AdapterDesc adapter;
    adapter.identifier.driver = "kavell-software";
    adapter.identifier.description = "Kavell software rasterizer";
    // Gives adapters with indices up to 255 different identifiers, although their driver and
    // description are the same.
    adapter.identifier.deviceIdentifier[15] = static_cast<uint8_t>(index);
    adapter.monitor = monitor;
    adapter.currentMode = {width, height, 60, Format::X8R8G8B8};
    static constexpr uint32_t kCommonSizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1280, 1024},
                                                   {1600, 900}, {1920, 1080}};
    for (const auto& size : kCommonSizes) {
        if (size[0] <= width && size[1] <= height) {
            adapter.modes.push_back({size[0], size[1], 60, Format::X8R8G8B8});
        }
    }
    // Equality covers size, refresh rate and format. At 1280 x 1024 the current mode is already
    // among the five sizes that fit; at 1366 x 768 four fit and the current mode is added last, so
    // the list need not end with a common size.
    if (std::find(adapter.modes.begin(), adapter.modes.end(), adapter.currentMode) == adapter.modes.end()) {
        adapter.modes.push_back(adapter.currentMode);
    }
    return adapter;
}

} // namespace

Result DeviceFaults::Take(std::deque<Result>& results)
{
    // A queued Ok is used up too, which lets a script delay a failure: with Ok then DeviceLost,
    // the first call runs normally and the second fails.
    if (results.empty()) {
        return Result::Ok;
    }
    const Result result = results.front();
    results.pop_front();
    return result;
}

GraphicsEnvironment DescribeMonitors(const WindowSystem& windows)
{
    GraphicsEnvironment environment;
    for (const MonitorInfo& monitor : windows.GetMonitors()) {
        // The size is read before the push, so the index matches the adapter's place in the list.
        environment.adapters.push_back(DescribeAdapter(static_cast<uint32_t>(environment.adapters.size()), monitor.id,
                                                       static_cast<uint32_t>(monitor.area.Width()),
                                                       static_cast<uint32_t>(monitor.area.Height())));
    }
    // Without monitors there is still one adapter, 1024 x 768 on monitor 0, so adapter 0 can be
    // queried.
    if (environment.adapters.empty()) {
        environment.adapters.push_back(DescribeAdapter(0, 0, 1024, 768));
    }
    return environment;
}

AdapterDesc TestAdapter()
{
    return DescribeAdapter(0, 1, 1280, 1024);
}

Graphics::Graphics(const GraphicsEnvironment& environment)
    : m_Adapters(environment.adapters), m_Faults(environment.faults)
{
}

// Also false for an adapter out of range; callers that must answer InvalidCall for that check the
// range first.
bool Graphics::HasType(uint32_t adapter, DeviceType type) const
{
    if (adapter >= m_Adapters.size()) {
        return false;
    }
    const auto& types = m_Adapters[adapter].deviceTypes;
    return std::find(types.begin(), types.end(), type) != types.end();
}

Result Graphics::GetAdapterIdentifier(uint32_t adapter, uint32_t, AdapterIdentifier& identifier) const
{
    if (adapter >= m_Adapters.size()) {
        return Result::InvalidCall;
    }
    identifier = m_Adapters[adapter].identifier;
    return Result::Ok;
}

uint32_t Graphics::GetAdapterModeCount(uint32_t adapter) const
{
    return adapter < m_Adapters.size() ? static_cast<uint32_t>(m_Adapters[adapter].modes.size()) : 0;
}

Result Graphics::EnumAdapterModes(uint32_t adapter, uint32_t mode, DisplayMode& displayMode) const
{
    if (adapter >= m_Adapters.size() || mode >= m_Adapters[adapter].modes.size()) {
        return Result::InvalidCall;
    }
    displayMode = m_Adapters[adapter].modes[mode];
    return Result::Ok;
}

Result Graphics::GetAdapterDisplayMode(uint32_t adapter, DisplayMode& displayMode) const
{
    if (adapter >= m_Adapters.size()) {
        return Result::InvalidCall;
    }
    displayMode = m_Adapters[adapter].currentMode;
    return Result::Ok;
}

Result Graphics::CheckDeviceFormat(uint32_t adapter, DeviceType type, Format adapterFormat, uint32_t usage,
                                   ResourceType resourceType, Format checkFormat) const
{
    if (adapter >= m_Adapters.size()) {
        return Result::InvalidCall;
    }
    if (!HasType(adapter, type) || (adapterFormat != Format::X8R8G8B8 && adapterFormat != Format::R5G6B5)) {
        return Result::NotAvailable;
    }
    // Depth usage decides before the resource type is looked at, so a depth texture is judged by
    // D16 alone and not by the adapter's texture formats.
    if (usage & Usage::DepthStencil) {
        return checkFormat == Format::D16 ? Result::Ok : Result::NotAvailable;
    }
    if (resourceType == ResourceType::Texture) {
        const auto& formats = m_Adapters[adapter].textureFormats;
        return std::find(formats.begin(), formats.end(), checkFormat) != formats.end() ? Result::Ok : Result::NotAvailable;
    }
    return Surface::IsColorFormat(checkFormat) ? Result::Ok : Result::NotAvailable;
}

Result Graphics::GetDeviceCaps(uint32_t adapter, DeviceType type, Caps& caps) const
{
    if (adapter >= m_Adapters.size()) {
        return Result::InvalidCall;
    }
    if (!HasType(adapter, type)) {
        return Result::NotAvailable;
    }
    caps = m_Adapters[adapter].caps;
    // Set after the copy, which would otherwise overwrite them with the description's own values.
    caps.deviceType = type;
    caps.adapterOrdinal = adapter;
    return Result::Ok;
}

MonitorId Graphics::GetAdapterMonitor(uint32_t adapter) const
{
    // The fallback adapter made when there are no monitors has id 0 as well, so 0 does not by
    // itself mean a bad index.
    return adapter < m_Adapters.size() ? m_Adapters[adapter].monitor : 0;
}

Result Graphics::CreateDevice(uint32_t adapter, DeviceType type, Window* focusWindow, uint32_t behaviorFlags,
                              PresentParameters& params, Device** device)
{
    // One of the two windows is enough. A call refused here leaves the caller's device pointer as
    // it was; later failures in this function leave it null.
    if (!device || adapter >= m_Adapters.size() || !(focusWindow || params.deviceWindow) ||
        !(behaviorFlags & (Create::SoftwareVertexProcessing | Create::HardwareVertexProcessing))) {
        return Result::InvalidCall;
    }
    *device = nullptr;
    if (!HasType(adapter, type)) {
        return Result::NotAvailable;
    }
    // Taken only after the arguments and device type pass, so a refused call does not use up a
    // scripted result.
    const Result scripted = DeviceFaults::Take(m_Faults->createDevice);
    if (Failed(scripted)) {
        return scripted;
    }
    Caps caps;
    // The result can be ignored because the adapter range and device type were checked above.
    GetDeviceCaps(adapter, type, caps);
    return Device::Create(m_Adapters[adapter], caps, m_Faults, focusWindow, params, device);
}

Graphics* CreateGraphics(uint32_t interfaceVersion)
{
    if (interfaceVersion != kInterfaceVersion) {
        return nullptr;
    }
    // An installed environment wins even when it is marked unavailable; the window system is then
    // not asked.
    if (GraphicsEnvironment* installed = InstalledEnvironment()) {
        return installed->available ? new Graphics(*installed) : nullptr;
    }
    return new Graphics(DescribeMonitors(Windowing()));
}

void SetGraphicsEnvironment(GraphicsEnvironment* environment)
{
    InstalledEnvironment() = environment;
}

ScopedTestGraphics::ScopedTestGraphics()
{
    // The adapter is added before the environment is installed. The installed pointer refers to
    // this object's own member, so the object must stay in place, which the deleted copy
    // operations help ensure.
    environment.adapters.push_back(TestAdapter());
    SetGraphicsEnvironment(&environment);
}

} // namespace Platform::Gfx
