/*
 * Creates and places the engine's window, then turns its events into calls on the engine, the
 * renderer and the user interface. Create has to succeed before the window is used. After that
 * HandleEvent picks a handler by event type, and the handlers share the focus flag, the count of
 * held buttons and the Ctrl-click flag. The position makes a round trip: an accepted close in
 * windowed mode saves it, and the next OnCreate reads it back.
 */
#include "engine/runtime/RenderWindow.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/SaveStore.h"
#include "engine/core/StringUtil.h"
#include "engine/core/UserDocuments.h"
#include "engine/core/XmlNode.h"
#include "engine/runtime/EngineManager.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/WindowSystem.h"

namespace KavellEngine {

using Platform::WindowEventType;

RenderWindow::RenderWindow(EngineManager& engine) : m_Engine(engine) {}

RenderWindow::~RenderWindow() = default;

bool RenderWindow::Create()
{
    Platform::WindowDesc desc;
    desc.title = m_Engine.GetApplicationName().ToUtf8();
    desc.clientSize = {m_Engine.GetScreenWidth(), m_Engine.GetScreenHeight()};
    m_Window = Platform::Windowing().CreateWindow(desc);
    if (!m_Window) {
        return false;
    }
    OnCreate();
    return true;
}

void RenderWindow::OnCreate()
{
    int x = 0;
    int y = 0;
    bool placed = false;
    SaveStore* store = m_Engine.GetSaveStore();
    std::unique_ptr<XmlNode> prefs = store ? LoadUserDocument(*store, String(kPrefsFile), SaveFolder::LocalData) : nullptr;
    if (prefs) {
        String text;
        prefs->GetTextAt(text, String(u"WindowX"));
        x = ParseLong(text.View(), 10);
        prefs->GetTextAt(text, String(u"WindowY"));
        y = ParseLong(text.View(), 10);
        // Holding Shift at start rejects the stored position even though it has been read.
        placed = !Platform::Windowing().IsKeyDown(Platform::Key::Shift);
    }
    // ChooseMonitorPosition overwrites the values read from the file. If it finds no monitor, x
    // and y are cleared, because a start with Shift held may have left the rejected position in
    // them.
    if (!placed && !ChooseMonitorPosition(x, y)) {
        x = 0;
        y = 0;
    }
    const Platform::IntSize outer =
        m_Window->OuterSizeForClient({m_Engine.GetScreenWidth(), m_Engine.GetScreenHeight()});
    // The rectangle covers the whole window, so the client size is first enlarged by the frame;
    // otherwise the drawing area would come out smaller than the screen size.
    m_Window->SetNormalRect({x, y, x + outer.width, y + outer.height});
    if (placed) {
        KeepOnWorkArea();
    }
}

// A stored position may lie partly or wholly off the monitors of today (a monitor unplugged, a
// smaller desktop): move the window into the work area of the monitor nearest to it, its
// top-left corner first when it is larger than that area.
void RenderWindow::KeepOnWorkArea()
{
    Platform::WindowSystem& windowing = Platform::Windowing();
    const Platform::IntRect window = m_Window->GetWindowRect();
    const auto monitor = windowing.GetMonitorInfo(windowing.MonitorFromRect(window));
    if (!monitor) {
        return;
    }
    const Platform::IntRect& work = monitor->workArea;
    // The min pulls the far edge inside, then the max holds the near edge, and this order favours
    // the top-left corner. With a work area from 0 to 1920, a window 800 wide at 1500 moves to
    // 1120. One 2000 wide gets -80 from the min and ends at 0.
    const int left = std::max(std::min(window.left, work.right - window.Width()), work.left);
    const int top = std::max(std::min(window.top, work.bottom - window.Height()), work.top);
    if (left != window.left || top != window.top) {
        const Platform::IntPoint origin = windowing.GetWorkspaceOrigin();
        // The window was measured in screen coordinates, but the normal rectangle counts from the
        // workspace origin. With an origin of (0, 40), a top of 100 is passed on as 60.
        const Platform::IntRect normal{left - origin.x, top - origin.y, left - origin.x + window.Width(),
                                       top - origin.y + window.Height()};
        m_Window->SetNormalRect(normal);
    }
}

bool RenderWindow::ChooseMonitorPosition(int& x, int& y) const
{
    Platform::WindowSystem& windowing = Platform::Windowing();
    std::vector<Platform::MonitorInfo> monitors = windowing.GetMonitors();
    std::erase_if(monitors, [](const Platform::MonitorInfo& monitor) {
        return monitor.area.Height() < 600 || monitor.area.Width() < 800;
    });
    // Brings the primary monitor to the front and keeps the order of the rest. If the size filter
    // has removed the primary one, front() is the first of the others.
    std::stable_partition(monitors.begin(), monitors.end(),
                          [](const Platform::MonitorInfo& monitor) { return monitor.primary; });
    if (monitors.empty()) {
        return false;
    }
    const Platform::IntRect work = monitors.front().workArea;
    const Platform::IntRect window = m_Window->GetWindowRect();
    // A work area of 1920 x 1040 and a window of 816 x 639 give x = 960 - 408 = 552 and y = 520 -
    // 319 = 201, as the integer division drops the half. A window larger than the area gives
    // negative values.
    x = work.Width() / 2 - window.Width() / 2;
    y = work.Height() / 2 - window.Height() / 2;
    return true;
}

void RenderWindow::ShowAtClientSize()
{
    ResizeClient(m_Engine.GetScreenWidth(), m_Engine.GetScreenHeight());
    m_Window->Show();
    // The monitor is found from the window itself, so it is read after the resize, which may
    // change the monitor the window counts as being on.
    const Platform::IntSize monitor = GetMonitorSize();
    m_Engine.SetMonitorSize(monitor.width, monitor.height);
}

Platform::IntSize RenderWindow::GetMonitorSize() const
{
    Platform::WindowSystem& windowing = Platform::Windowing();
    const auto info = windowing.GetMonitorInfo(windowing.MonitorFromWindow(*m_Window));
    // A monitor without information yields an empty size, and callers have to expect that.
    return info ? Platform::IntSize{info->area.Width(), info->area.Height()} : Platform::IntSize{};
}

// Measures the real window rectangle if it has a width, else the outer size computed from the
// engine's screen size. One direction is enough, and equal counts as too small: a window 1296 x
// 768 on a monitor 1366 x 768 forces full screen, while one 759 high does not.
bool RenderWindow::MonitorForcesFullscreen() const
{
    const Platform::IntSize outer = m_Window->GetWindowRect().Width() > 0
                                        ? Platform::IntSize{m_Window->GetWindowRect().Width(), m_Window->GetWindowRect().Height()}
                                        : m_Window->OuterSizeForClient({m_Engine.GetScreenWidth(), m_Engine.GetScreenHeight()});
    const Platform::IntSize monitor = GetMonitorSize();
    return monitor.width <= outer.width || monitor.height <= outer.height;
}

// The arguments are the room on offer, not the size of the window, which is worked out from the
// engine's screen size plus the frame. Both tests are strict, so a window exactly as wide or as
// high as the room does not fit.
bool RenderWindow::FitsOnScreen(int width, int height) const
{
    const Platform::IntSize outer =
        m_Window->OuterSizeForClient({m_Engine.GetScreenWidth(), m_Engine.GetScreenHeight()});
    return outer.width < width && outer.height < height;
}

void RenderWindow::ResizeClient(int width, int height)
{
    m_Window->SetClientSize({width, height});
}

void RenderWindow::Show()
{
    m_Window->Show();
}

void RenderWindow::Hide()
{
    if (m_Window) {
        m_Window->Hide();
    }
}

// The style changes while the window is full screen, so that it takes effect with the return:
// the desktop's full screen alone takes the frame away and gives it back, and the window is
// never framed anew on its own while it moves.
void RenderWindow::SetFullscreenStyle(bool on)
{
    const Platform::WindowStyle style = on ? Platform::WindowStyle::Popup : Platform::WindowStyle::Framed;
    if (on) {
        m_Window->SetFullscreen(true, 0);
        m_Window->SetStyle(style);
    } else {
        m_Window->SetStyle(style);
        m_Window->SetFullscreen(false, 0);
    }
}

void RenderWindow::HandleEvent(const Platform::WindowEvent& event)
{
    // Both are fetched anew for each event and may be null, so the cases below test them before
    // use.
    IUserInterfaceService* ui = m_Engine.GetUserInterface();
    IRenderService* renderer = m_Engine.GetRenderer();
    switch (event.type) {
    case WindowEventType::Close:
        OnClose();
        break;
    case WindowEventType::Size:
        OnSize(event.sizeKind);
        break;
    case WindowEventType::Activate:
        OnActivateApp(event.active);
        break;
    case WindowEventType::Paint:
        OnPaint();
        break;
    case WindowEventType::MouseMove:
        OnMouseMove(event);
        break;
    case WindowEventType::ButtonDown:
        OnButtonDown(event.button, event.keyFlags);
        break;
    case WindowEventType::ButtonUp:
        OnButtonUp(event.button, event.keyFlags);
        break;
    case WindowEventType::MouseLeave:
        OnMouseLeave();
        break;
    case WindowEventType::KeyDown:
        if (ui && !event.systemKey) ui->OnKeyDown(event.key);
        break;
    case WindowEventType::KeyUp:
        if (ui && !event.systemKey) ui->OnKeyUp(event.key);
        break;
    case WindowEventType::Char:
        if (ui) ui->OnChar(event.character);
        break;
    case WindowEventType::ToggleFullscreen:
        m_Engine.SetFullscreen(!m_Engine.IsFullscreen());
        break;
    case WindowEventType::Moved:
        if (renderer) renderer->CheckMonitorChange();
        break;
    case WindowEventType::DisplayChange:
        // A mode switch by the renderer can itself raise this event, so the monitor is checked
        // only with a running device and no switch under way.
        if (renderer && renderer->GetDeviceState() == IRenderService::Running && !renderer->IsSwitchingMode()) {
            renderer->CheckMonitorChange();
        }
        break;
    // Nothing is left to do here; PumpUntil, for one, checks for a quit itself before it hands an
    // event on.
    case WindowEventType::Quit:
        break;
    }
}

void RenderWindow::OnClose()
{
    if (!m_Engine.IsInitialised() && !m_Engine.IsInSplash()) {
        // During start-up nothing can be offered to the game yet: the close ends the program.
        Platform::Windowing().PostQuit(0);
        return;
    }
    IKavellGame* game = m_Engine.GetGame();
    // The game can refuse to close by returning false; then no position is saved and no quit is
    // posted.
    if (game && !game->OnCloseRequest()) {
        return;
    }
    IRenderService* renderer = m_Engine.GetRenderer();
    // In full screen the position is not the player's choice of place, so the one stored earlier
    // is left alone.
    if (renderer && renderer->IsWindowed()) {
        SaveWindowPrefs();
    }
    Platform::Windowing().PostQuit(0);
}

void RenderWindow::SaveWindowPrefs()
{
    SaveStore* store = m_Engine.GetSaveStore();
    if (!store) {
        return;
    }
    // OnCreate gives these values back to SetNormalRect, so they are stored in normal-rectangle
    // coordinates and need no conversion by the workspace origin.
    const Platform::IntRect normal = m_Window->GetNormalRect();
    XmlNode root;
    root.SetName(String(u"Root"));
    AppendNamedChild(String(u"WindowX"), root)->SetText(Format(u"%d", normal.left));
    AppendNamedChild(String(u"WindowY"), root)->SetText(Format(u"%d", normal.top));
    store->SaveXml(root, String(kPrefsFile), SaveFolder::LocalData, true);
}

// Any kind other than Minimized counts as activation. Focus is set before OnActivate but cleared
// only after OnDeactivate, so code that the engine runs while deactivating still sees the former
// value in HasFocus. OnActivateApp keeps the same order.
void RenderWindow::OnSize(Platform::SizeKind kind)
{
    if (kind == Platform::SizeKind::Minimized) {
        ReleaseAllCapture();
        m_Engine.OnDeactivate();
        m_Focus = false;
    } else {
        m_Focus = true;
        m_Engine.OnActivate();
    }
}

void RenderWindow::OnActivateApp(bool active)
{
    if (active) {
        m_Focus = true;
        m_Engine.OnActivate();
    } else {
        ReleaseAllCapture();
        m_Engine.OnDeactivate();
        m_Focus = false;
    }
}

void RenderWindow::ReleaseAllCapture()
{
    m_Window->ReleaseCapture();
    // The count has to fall with the capture. A button released later then finds 0 and neither
    // releases again nor drives the count below zero.
    m_CaptureCount = 0;
}

void RenderWindow::OnPaint()
{
    IRenderService* renderer = m_Engine.GetRenderer();
    // A paint request can arrive at any time, so the frame is presented again only if the device
    // is running, no mode switch or splash is in progress and the window is not minimized.
    if (renderer && renderer->GetDeviceState() == IRenderService::Running && !renderer->IsSwitchingMode() &&
        !m_Engine.IsInSplash() && !m_Window->IsMinimized()) {
        renderer->PresentOnly();
    }
}

void RenderWindow::OnMouseMove(const Platform::WindowEvent& event)
{
    // Tracking is requested by the first move that finds it off, so that leaving the window is
    // reported again after each return of the mouse.
    if (!m_Window->IsTrackingMouseLeave()) {
        m_Window->TrackMouseLeave();
    }
    IUserInterfaceService* ui = m_Engine.GetUserInterface();
    // A framed window without focus ignores the mouse passing over it, while a popup window, the
    // full screen style, takes moves regardless.
    if (ui && (m_Focus || m_Window->GetStyle() == Platform::WindowStyle::Popup)) {
        ui->OnMouseMove(event.position.x, event.position.y);
    }
}

void RenderWindow::OnMouseLeave()
{
    if (IUserInterfaceService* ui = m_Engine.GetUserInterface()) {
        ui->OnMouseLeave();
    }
}

void RenderWindow::OnButtonDown(int button, uint32_t flags)
{
    // The first button pressed takes the capture and the last one released gives it back, so a
    // drag that ends outside the window still delivers its button up. Left down, right down, left
    // up, right up counts 1, 2, 1, 0.
    if (m_CaptureCount == 0) {
        m_Window->SetCapture();
    }
    ++m_CaptureCount;
    // Ctrl + left click stands for a right click on one-button mice.
    if (button == Platform::MouseButton::Left && (flags & Platform::MouseFlag::Control)) {
        // Remembered because Ctrl may be let go before the button: OnButtonUp tests this flag, not
        // the key, so the user interface gets a right up to match the right down.
        m_CtrlClick = true;
        button = Platform::MouseButton::Right;
        flags &= ~Platform::MouseFlag::Control;
    }
    if (IUserInterfaceService* ui = m_Engine.GetUserInterface()) {
        ui->OnMouseDown(button, flags);
    }
}

void RenderWindow::OnButtonUp(int button, uint32_t flags)
{
    if (m_CaptureCount > 0 && --m_CaptureCount == 0) {
        m_Window->ReleaseCapture();
    }
    if (m_CtrlClick && button == Platform::MouseButton::Left) {
        m_CtrlClick = false;
        button = Platform::MouseButton::Right;
        flags &= ~Platform::MouseFlag::Control;
    }
    if (IUserInterfaceService* ui = m_Engine.GetUserInterface()) {
        ui->OnMouseUp(button, flags);
    }
}

} // namespace KavellEngine
