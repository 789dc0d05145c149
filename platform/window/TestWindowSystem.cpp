/*
 * Simulates windows and their event queue in memory, so window code can run without a display.
 * Calls made on a window change its plain fields, and the simulated user actions also queue events
 * on the owning system, which PollEvent hands out in the order they were queued. Keys held and the
 * cursor position live in the system and are shared by its windows, while pressed mouse buttons
 * are kept per window. Windows hold a reference to the system and remove themselves from it on
 * destruction, so the system must outlive them.
 */
#include "platform/window/TestWindowSystem.h"

#include <algorithm>
#include <cstring>

#include "platform/window/KeyCodes.h"
#include "platform/window/KeyText.h"

namespace Platform {

TestWindow::TestWindow(TestWindowSystem& system, const WindowDesc& desc)
    : Window(system, desc.style), title(desc.title), position(desc.position), clientSize(desc.clientSize),
      framed(desc.style == WindowStyle::Framed), m_System(system)
{
    // Runs in the body because position, clientSize and framed must already hold the values from
    // the description.
    AdoptSystemPlacement();
}

TestWindow::~TestWindow()
{
    m_System.Forget(this);
}

// Queues events only for real changes: raising a window that is already active and not minimized
// just counts the raise and makes it visible.
void TestWindow::Raise()
{
    ++raises;
    visible = true;
    if (minimized) {
        minimized = false;
        m_System.Queue(WindowEvent::Sized(this, SizeKind::Restored, clientSize));
    }
    if (!active) {
        active = true;
        m_System.Queue(WindowEvent::Activated(this, true));
    }
}

void TestWindow::ApplyClientPlacement(IntPoint origin, IntSize size)
{
    // The origin is that of the client area, while position is the outer corner. With the default
    // frame, a client origin of (100, 100) gives position (97, 77); unframed, the two are equal.
    const FrameBorders borders = framed ? frame : FrameBorders{};
    position = {origin.x - borders.left, origin.y - borders.top};
    clientSize = size;
}

void TestWindow::ApplyFullscreen(MonitorId monitor, const IntRect& monitorArea)
{
    fullscreen = true;
    fullscreenMonitor = monitor;
    framed = false;
    // Overwrites the windowed position and size without saving them; ApplyWindowed gets them back
    // as arguments.
    position = {monitorArea.left, monitorArea.top};
    clientSize = {monitorArea.Width(), monitorArea.Height()};
}

void TestWindow::ApplyWindowed(IntPoint origin, IntSize size, bool withFrame)
{
    fullscreen = false;
    fullscreenMonitor = 0;
    // Must be set before the placement, which reads framed to decide whether to subtract the
    // borders.
    framed = withFrame;
    ApplyClientPlacement(origin, size);
}

IntPoint TestWindow::SystemClientOrigin() const
{
    // The inverse of ApplyClientPlacement: position (97, 77) with the default frame gives back
    // (100, 100).
    return framed ? IntPoint{position.x + frame.left, position.y + frame.top} : position;
}

std::optional<FrameBorders> TestWindow::SystemFrameBorders() const
{
    return framed && frameKnown ? std::optional<FrameBorders>(frame) : std::nullopt;
}

void TestWindow::SetCapture()
{
    captured = true;
    ++captureRequests;
}

IntPoint TestWindow::GetCursorPosition() const
{
    return ScreenToClient(m_System.cursorScreenPosition);
}

void TestWindow::Invalidate()
{
    ++invalidations;
    m_System.Queue(WindowEvent::Simple(WindowEventType::Paint, this));
}

void TestWindow::SetIcon(const uint32_t* pixels, IntSize size)
{
    iconSize = size;
    // Reads width * height pixels with no gap between rows, so the source must be packed.
    icon.assign(pixels, pixels + static_cast<size_t>(size.width) * static_cast<size_t>(size.height));
}

void TestWindow::PostClose()
{
    m_System.Queue(WindowEvent::Simple(WindowEventType::Close, this));
}

bool TestWindow::PresentFrame(const uint32_t* pixels, IntSize size, size_t pitch)
{
    // A refused frame leaves presentCount and the last recorded frame as they were.
    if (!presentSucceeds) {
        return false;
    }
    ++presentCount;
    lastFrameSize = size;
    lastFrame.resize(size_t(size.width) * size.height);
    for (int y = 0; y < size.height; ++y) {
        // The pitch counts bytes, hence the byte pointer; it may exceed width * 4, and the padding
        // is dropped from the packed copy.
        const auto* row = reinterpret_cast<const uint8_t*>(pixels) + pitch * y;
        std::memcpy(lastFrame.data() + size_t(y) * size.width, row, size_t(size.width) * 4);
    }
    return true;
}

uint32_t TestWindow::HeldFlags() const
{
    uint32_t flags = m_Buttons;
    if (m_System.IsKeyDown(Key::Shift)) flags |= MouseFlag::Shift;
    if (m_System.IsKeyDown(Key::Control)) flags |= MouseFlag::Control;
    return flags;
}

void TestWindow::UserMoveMouse(IntPoint client)
{
    // The cursor is moved first, so GetCursorPosition agrees with the queued event.
    m_System.cursorScreenPosition = ClientToScreen(client);
    m_System.Queue(WindowEvent::Mouse(WindowEventType::MouseMove, this, client, HeldFlags()));
}

void TestWindow::UserButton(int button, bool down)
{
    static constexpr uint32_t kButtonFlags[] = {MouseFlag::LeftButton, MouseFlag::RightButton,
                                                MouseFlag::MiddleButton};
    // Only the flag lookup is clamped: button 5 sets the middle flag, yet the event still carries
    // 5.
    const uint32_t flag = kButtonFlags[std::clamp(button, 0, 2)];
    // Updated before the event is built, so a press includes its own flag and a release no longer
    // does.
    m_Buttons = down ? (m_Buttons | flag) : (m_Buttons & ~flag);
    m_System.Queue(WindowEvent::Mouse(down ? WindowEventType::ButtonDown : WindowEventType::ButtonUp, this,
                                      GetCursorPosition(), HeldFlags(), button));
}

void TestWindow::UserLeave()
{
    if (trackingLeave) {
        // Tracking ends with one leave event; another needs a new TrackMouseLeave call.
        trackingLeave = false;
        m_System.Queue(WindowEvent::Simple(WindowEventType::MouseLeave, this));
    }
}

void TestWindow::UserKey(uint16_t key, bool down)
{
    // The held set changes first, so pressing Control already counts as Control held for the
    // checks below.
    if (down) {
        m_System.keysDown.insert(key);
    } else {
        m_System.keysDown.erase(key);
    }
    const bool control = m_System.IsKeyDown(Key::Control);
    const bool alt = m_System.IsKeyDown(Key::Menu);
    const bool system = IsSystemKey(key, control, alt);
    m_System.Queue(WindowEvent::Keyed(down ? WindowEventType::KeyDown : WindowEventType::KeyUp, this, key, system));
    if (down) {
        // A control character follows its KeyDown in the queue; ordinary text comes from UserType
        // instead.
        if (const auto character = ControlCharacterForKey(key, control, alt)) {
            m_System.Queue(WindowEvent::Typed(this, *character));
        }
    }
}

void TestWindow::UserType(const std::u16string& text)
{
    for (char16_t unit : text) {
        m_System.Queue(WindowEvent::Typed(this, unit));
    }
}

void TestWindow::UserAltEnter()
{
    // The key events are marked as system keys directly, and keysDown is left untouched.
    m_System.Queue(WindowEvent::Keyed(WindowEventType::KeyDown, this, Key::Return, true));
    m_System.Queue(WindowEvent::Simple(WindowEventType::ToggleFullscreen, this));
    m_System.Queue(WindowEvent::Keyed(WindowEventType::KeyUp, this, Key::Return, true));
}

void TestWindow::UserMinimize()
{
    minimized = true;
    // The event reports an empty size but clientSize is kept, so UserRestore can report it again.
    m_System.Queue(WindowEvent::Sized(this, SizeKind::Minimized, {}));
    UserFocus(false);
}

void TestWindow::UserRestore()
{
    minimized = false;
    m_System.Queue(WindowEvent::Sized(this, SizeKind::Restored, clientSize));
    UserFocus(true);
}

void TestWindow::UserFocus(bool focused)
{
    if (active != focused) {
        active = focused;
        m_System.Queue(WindowEvent::Activated(this, focused));
    }
}

void TestWindow::UserClose()
{
    m_System.Queue(WindowEvent::Simple(WindowEventType::Close, this));
}

TestWindowSystem::TestWindowSystem()
{
    MonitorInfo monitor;
    monitor.id = 1;
    monitor.area = {0, 0, 1280, 1024};
    monitor.workArea = monitor.area;
    monitor.primary = true;
    monitors.push_back(monitor);
}

std::unique_ptr<Window> TestWindowSystem::CreateWindow(const WindowDesc& desc)
{
    if (failWindowCreation) {
        SetLastError("the test asked for no window");
        return nullptr;
    }
    auto window = std::make_unique<TestWindow>(*this, desc);
    // Only a raw pointer is kept, as the caller owns the window; the window's destructor removes
    // it through Forget.
    windows.push_back(window.get());
    return window;
}

bool TestWindowSystem::PollEvent(WindowEvent& event)
{
    if (!m_Events.empty()) {
        event = m_Events.front();
        m_Events.pop_front();
        return true;
    }
    // Quit waits until the queue is empty and is delivered once. A second PostQuit before then
    // replaces the exit code.
    if (m_QuitCode) {
        event = WindowEvent::Simple(WindowEventType::Quit, nullptr);
        event.exitCode = *m_QuitCode;
        m_QuitCode.reset();
        return true;
    }
    return false;
}

bool TestWindowSystem::IsKeyDown(uint16_t key) const
{
    // A generic modifier is held if it or either sided key is in the set: LeftShift alone
    // satisfies Shift, but Shift alone does not satisfy LeftShift.
    const auto held = [this](uint16_t code) { return keysDown.count(code) != 0; };
    switch (key) {
    case Key::Shift:
        return held(Key::Shift) || held(Key::LeftShift) || held(Key::RightShift);
    case Key::Control:
        return held(Key::Control) || held(Key::LeftControl) || held(Key::RightControl);
    case Key::Menu:
        return held(Key::Menu) || held(Key::LeftMenu) || held(Key::RightMenu);
    default:
        return held(key);
    }
}

MessageBoxResult TestWindowSystem::ShowMessageBox(const std::string& caption, const std::string& text)
{
    messageBoxes.push_back({caption, text});
    return MessageBoxResult::Ok;
}

void TestWindowSystem::Forget(TestWindow* window)
{
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
    // Pending events point at the window, so they are dropped before PollEvent could return one
    // with a dangling pointer.
    std::erase_if(m_Events, [window](const WindowEvent& event) { return event.window == window; });
}

} // namespace Platform
