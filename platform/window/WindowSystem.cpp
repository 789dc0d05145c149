/*
 * Hands out one window system for the program, the SDL one unless another is installed, and builds
 * the shared monitor and cursor logic on a backend's GetMonitors and ApplyCursorVisible. The
 * installed pointer is only stored, never deleted here, so its owner must reset it before
 * destroying the object.
 */
#include "platform/window/WindowSystem.h"

#include <cstdint>
#include <limits>

#include "platform/window/SdlWindowSystem.h"

namespace Platform {

namespace {

WindowSystem*& InstalledWindowing()
{
    static WindowSystem* installed = nullptr;
    return installed;
}

// Distance between two ranges, 0 when they touch or overlap: 0..100 and 300..400 give 200. It is
// 64-bit because the caller squares it.
int64_t Gap(int low, int high, int otherLow, int otherHigh)
{
    if (high <= otherLow) return int64_t(otherLow) - high;
    if (otherHigh <= low) return int64_t(low) - otherHigh;
    return 0;
}

} // namespace

WindowSystem& Windowing()
{
    // Checked first, so the SDL system is not made as long as another is installed.
    WindowSystem* installed = InstalledWindowing();
    if (installed) {
        return *installed;
    }
    // Made once and kept to the end of the process: shutting SDL down during exit would unload
    // the display libraries while their memory is still held, and nothing needs restoring.
    static SdlWindowSystem* real = new SdlWindowSystem;
    return *real;
}

void SetWindowing(WindowSystem* windowSystem)
{
    InstalledWindowing() = windowSystem;
}

std::optional<MonitorInfo> WindowSystem::GetMonitorInfo(MonitorId monitor) const
{
    for (const MonitorInfo& info : GetMonitors()) {
        if (info.id == monitor) {
            return info;
        }
    }
    return std::nullopt;
}

MonitorId WindowSystem::MonitorFromRect(const IntRect& screenRect) const
{
    MonitorId best = 0;
    int64_t bestArea = 0;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (const MonitorInfo& info : GetMonitors()) {
        const IntRect common = Intersect(info.area, screenRect);
        const int64_t area = int64_t(common.Width()) * common.Height();
        // Strictly greater, so on equal overlap the monitor listed first wins.
        if (area > bestArea) {
            best = info.id;
            bestArea = area;
            continue;
        }
        // Once one monitor overlaps, distance no longer counts.
        if (bestArea > 0) {
            continue;
        }
        const int64_t dx = Gap(screenRect.left, screenRect.right, info.area.left, info.area.right);
        const int64_t dy = Gap(screenRect.top, screenRect.bottom, info.area.top, info.area.bottom);
        const int64_t distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            best = info.id;
            bestDistance = distance;
        }
    }
    return best;
}

MonitorId WindowSystem::MonitorFromWindow(const Window& window) const
{
    return MonitorFromRect(window.GetWindowRect());
}

IntPoint WindowSystem::GetWorkspaceOrigin() const
{
    for (const MonitorInfo& info : GetMonitors()) {
        if (info.primary) {
            return {info.workArea.left, info.workArea.top};
        }
    }
    return {};
}

int WindowSystem::ShowCursor(bool show)
{
    const bool wasVisible = m_CursorCounter >= 0;
    m_CursorCounter += show ? 1 : -1;
    // The backend hears only of crossings: 0 to -1 hides the cursor, -1 to -2 calls nothing.
    if ((m_CursorCounter >= 0) != wasVisible) {
        ApplyCursorVisible(m_CursorCounter >= 0);
    }
    return m_CursorCounter;
}

} // namespace Platform
