/*
 * Keeps a window's windowed placement apart from what the system shows, so full screen and
 * minimising cannot disturb it. The stored place is the client area; outer rectangles come from
 * adding the frame. Placement queries refresh the stored place from the system while the window is
 * windowed and not minimised. Changes are sent on through the Apply calls only while windowed; in
 * full screen they are just stored, and ApplyWindowed uses them on leaving.
 */
#include "platform/window/Window.h"

#include "platform/window/WindowSystem.h"

namespace Platform {

namespace {

// Grows a client area to the outer rectangle: client 640x480 at 100,100 with borders 8, 31, 8, 8
// gives 92, 69, 748, 588.
IntRect Expand(IntPoint origin, IntSize size, const FrameBorders& frame)
{
    return {origin.x - frame.left, origin.y - frame.top, origin.x + size.width + frame.right,
            origin.y + size.height + frame.bottom};
}

bool HasAny(const FrameBorders& frame)
{
    return frame != FrameBorders{};
}

} // namespace

Window::Window(WindowSystem& system, WindowStyle style) : m_System(system), m_Style(style) {}

void Window::AdoptSystemPlacement()
{
    m_NormalOrigin = SystemClientOrigin();
    m_NormalSize = SystemClientSize();
    // Called only to fill m_Frame; the result is not needed.
    WindowedFrame();
}

// The fields are mutable, so even a const query may update the stored place.
void Window::KeepSystemPlacement() const
{
    if (!m_Fullscreen && !IsMinimized()) {
        m_NormalOrigin = SystemClientOrigin();
        m_NormalSize = SystemClientSize();
    }
}

void Window::SetStyle(WindowStyle style)
{
    if (style == m_Style) {
        return;
    }
    KeepSystemPlacement();
    // Must run before m_Style changes: for a popup WindowedFrame returns at once, and the outgoing
    // frame would go unrecorded.
    WindowedFrame();
    m_Style = style;
    if (!m_Fullscreen) {
        ApplyFramed(style == WindowStyle::Framed);
    }
}

FrameBorders Window::WindowedFrame() const
{
    if (m_Style != WindowStyle::Framed) {
        return {};
    }
    // A frame being put back reads as none for a moment; the one seen before still holds.
    if (const auto seen = SystemFrameBorders(); seen && HasAny(*seen) && !m_Fullscreen) {
        m_Frame = *seen;
    }
    return m_Frame;
}

FrameBorders Window::GetFrameBorders() const
{
    return m_Fullscreen ? FrameBorders{} : WindowedFrame();
}

IntSize Window::OuterSizeForClient(IntSize client) const
{
    const FrameBorders frame = GetFrameBorders();
    return {client.width + frame.left + frame.right, client.height + frame.top + frame.bottom};
}

IntRect Window::FullscreenArea() const
{
    // The live area comes first, so a change of resolution is followed; the stored one serves when
    // the monitor is no longer listed.
    if (const auto monitor = m_System.GetMonitorInfo(m_FullscreenMonitor)) {
        return monitor->area;
    }
    return m_FullscreenArea;
}

IntRect Window::GetWindowRect() const
{
    if (m_Fullscreen) {
        return FullscreenArea();
    }
    KeepSystemPlacement();
    return Expand(m_NormalOrigin, m_NormalSize, GetFrameBorders());
}

IntSize Window::GetClientSize() const
{
    if (m_Fullscreen) {
        const IntRect area = FullscreenArea();
        return {area.Width(), area.Height()};
    }
    KeepSystemPlacement();
    return m_NormalSize;
}

IntPoint Window::GetClientOrigin() const
{
    if (m_Fullscreen) {
        const IntRect area = FullscreenArea();
        return {area.left, area.top};
    }
    KeepSystemPlacement();
    return m_NormalOrigin;
}

IntPoint Window::ClientToScreen(IntPoint client) const
{
    const IntPoint origin = GetClientOrigin();
    return {client.x + origin.x, client.y + origin.y};
}

IntPoint Window::ScreenToClient(IntPoint screen) const
{
    const IntPoint origin = GetClientOrigin();
    return {screen.x - origin.x, screen.y - origin.y};
}

void Window::SetPosition(IntPoint screenTopLeft)
{
    // The request below carries origin and size together, so the size must be current or the move
    // would undo the user's last resize.
    KeepSystemPlacement();
    const FrameBorders frame = WindowedFrame();
    // The caller gives the outer corner: 100,100 with borders 8 and 31 stores 108,131.
    m_NormalOrigin = {screenTopLeft.x + frame.left, screenTopLeft.y + frame.top};
    if (!m_Fullscreen) {
        ApplyClientPlacement(m_NormalOrigin, m_NormalSize);
    }
}

void Window::SetClientSize(IntSize size)
{
    KeepSystemPlacement();
    m_NormalSize = size;
    if (!m_Fullscreen) {
        ApplyClientPlacement(m_NormalOrigin, m_NormalSize);
    }
}

IntRect Window::GetNormalRect() const
{
    KeepSystemPlacement();
    const FrameBorders frame = WindowedFrame();
    const IntPoint workspace = m_System.GetWorkspaceOrigin();
    IntRect rect = Expand(m_NormalOrigin, m_NormalSize, frame);
    rect.left -= workspace.x;
    rect.right -= workspace.x;
    rect.top -= workspace.y;
    rect.bottom -= workspace.y;
    return rect;
}

void Window::SetNormalRect(const IntRect& workspaceRect)
{
    // Inverse of GetNormalRect. No refresh is needed first, as both stored fields are overwritten.
    const FrameBorders frame = WindowedFrame();
    const IntPoint workspace = m_System.GetWorkspaceOrigin();
    m_NormalOrigin = {workspaceRect.left + workspace.x + frame.left, workspaceRect.top + workspace.y + frame.top};
    m_NormalSize = {workspaceRect.Width() - frame.left - frame.right, workspaceRect.Height() - frame.top - frame.bottom};
    if (!m_Fullscreen) {
        ApplyClientPlacement(m_NormalOrigin, m_NormalSize);
    }
}

void Window::SetFullscreen(bool on, MonitorId monitor)
{
    if (!on) {
        if (m_Fullscreen) {
            m_Fullscreen = false;
            m_FullscreenMonitor = 0;
            ApplyWindowed(m_NormalOrigin, m_NormalSize, m_Style == WindowStyle::Framed);
        }
        return;
    }
    if (!m_Fullscreen) {
        // The last reading of place and frame; once m_Fullscreen is set, neither is taken from the
        // system.
        KeepSystemPlacement();
        WindowedFrame();
    }
    if (monitor == 0) {
        // While already full screen, 0 means the current monitor, so the check below returns
        // without a change.
        monitor = m_Fullscreen ? m_FullscreenMonitor : m_System.MonitorFromRect(GetWindowRect());
    }
    if (m_Fullscreen && monitor == m_FullscreenMonitor) {
        return;
    }
    // A monitor the system does not list (gone, or known only to the caller) is covered where
    // the window stands.
    auto info = m_System.GetMonitorInfo(monitor);
    if (!info) {
        info = m_System.GetMonitorInfo(m_System.MonitorFromRect(GetWindowRect()));
    }
    // Worked out before m_Fullscreen is set, because GetWindowRect would then answer with the
    // full-screen area itself.
    m_FullscreenArea = info ? info->area : GetWindowRect();
    // The requested id is kept even when unlisted, so asking for it again changes nothing.
    m_FullscreenMonitor = monitor;
    m_Fullscreen = true;
    ApplyFullscreen(monitor, m_FullscreenArea);
}

} // namespace Platform
