/*
 * Runs the engine's windows on SDL. Each window registers itself by SDL window id in a shared
 * State; PollEvent pulls SDL events one at a time, Translate finds the window and appends zero or
 * more engine events to a queue, and the front of that queue is handed out. A window's own
 * requests, such as Invalidate and PostClose, join the same queue, so one order covers both. A
 * quit code waits until the queue is empty. Without a usable display the system object still
 * exists, but creates no windows.
 */
#include "platform/window/SdlWindowSystem.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <optional>

#include "platform/system/QuietStandardError.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/KeyText.h"
#include "platform/window/SdlDesktop.h"
#include "platform/window/SdlFramePresenter.h"
#include "platform/window/SdlKeys.h"

namespace Platform {

class SdlWindow;

// Windows hold a reference to this and use it in their destructors, so they must be destroyed
// before the system.
struct SdlWindowSystem::State {
    explicit State(SdlWindowSystem& owner) : system(owner) {}

    SdlWindow* Find(uint32_t windowId) const
    {
        // Null when the id belongs to no registered window, which lets Translate drop such events.
        const auto found = windows.find(windowId);
        return found == windows.end() ? nullptr : found->second;
    }
    void Post(const WindowEvent& event) { posted.push_back(event); }
    void Translate(const SDL_Event& event);

    SdlWindowSystem& system;
    bool video = false;
    // The pointers are borrowed: each window adds itself in its constructor and removes itself in
    // its destructor.
    std::map<uint32_t, SdlWindow*> windows; // by SDL's window id
    std::deque<WindowEvent> posted;
    // Handed out by PollEvent once and then cleared; a second PostQuit before that replaces the
    // first code.
    std::optional<int> quitCode;
    uint32_t buttons = 0; // MouseFlag bits of the buttons held
};

namespace {

IntRect ToRect(const SDL_Rect& rect)
{
    // SDL gives a position and an extent, the engine's rectangle holds exclusive edges: x 10 and w
    // 20 give right 30.
    return {rect.x, rect.y, rect.x + rect.w, rect.y + rect.h};
}

uint32_t ModifierFlags(uint16_t modifiers)
{
    uint32_t flags = 0;
    if (modifiers & KMOD_SHIFT) flags |= MouseFlag::Shift;
    if (modifiers & KMOD_CTRL) flags |= MouseFlag::Control;
    return flags;
}

} // namespace

class SdlWindow final : public Window {
public:
    // The presenter is built in the initialiser list, so any remaking of the native window for its
    // renderer is over before the window is registered and its placement adopted.
    SdlWindow(SdlWindowSystem::State& state, SDL_Window* window, WindowStyle style)
        : Window(state.system, style), m_State(state), m_Window(window),
          m_Presenter(std::make_unique<SdlFramePresenter>(window))
    {
        m_State.windows[SDL_GetWindowID(m_Window)] = this;
        AdoptSystemPlacement();
    }

    ~SdlWindow() override
    {
        // The id has to be read while the SDL window still exists.
        m_State.windows.erase(SDL_GetWindowID(m_Window));
        // PollEvent would otherwise hand out events that point to a destroyed window.
        std::erase_if(m_State.posted, [this](const WindowEvent& event) { return event.window == this; });
        // Releases the renderer and texture while their window exists; left to member destruction,
        // that would come after SDL_DestroyWindow.
        m_Presenter.reset();
        SDL_DestroyWindow(m_Window);
    }

    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* Handle() const { return m_Window; }

    void SetTitle(const std::string& title) override { SDL_SetWindowTitle(m_Window, title.c_str()); }
    std::string GetTitle() const override { return SDL_GetWindowTitle(m_Window); }

    void SetIcon(const uint32_t* pixels, IntSize size) override
    {
        // SDL copies the pixels into the window's own icon.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), size.width, size.height,
                                                                  32, size.width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (surface) {
            SDL_SetWindowIcon(m_Window, surface);
            SDL_FreeSurface(surface);
        }
    }
    void Show() override { SDL_ShowWindow(m_Window); }
    void Hide() override { SDL_HideWindow(m_Window); }
    bool IsVisible() const override { return (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_SHOWN) != 0; }
    bool IsMinimized() const override { return (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_MINIMIZED) != 0; }
    bool IsActive() const override { return (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_INPUT_FOCUS) != 0; }

    void Raise() override
    {
        // Shown and restored first, because raising alone does not bring back a hidden or
        // minimized window.
        SDL_ShowWindow(m_Window);
        if (IsMinimized()) {
            SDL_RestoreWindow(m_Window);
        }
        SDL_RaiseWindow(m_Window);
    }

    void SetCapture() override
    {
        m_Captured = true;
        SDL_CaptureMouse(SDL_TRUE);
    }

    void ReleaseCapture() override
    {
        // SDL's capture belongs to the whole application, so only the window that took it may end
        // it; a call on another window does nothing.
        if (m_Captured) {
            m_Captured = false;
            SDL_CaptureMouse(SDL_FALSE);
        }
    }

    bool HasCapture() const override { return m_Captured; }
    void TrackMouseLeave() override { m_TrackingLeave = true; }
    bool IsTrackingMouseLeave() const override { return m_TrackingLeave; }

    // True once after TrackMouseLeave asked for the leave that has just happened.
    bool TakeLeaveRequest()
    {
        // The request is cleared as it is read, so one TrackMouseLeave yields at most one
        // MouseLeave event.
        const bool requested = m_TrackingLeave;
        m_TrackingLeave = false;
        return requested;
    }

    IntPoint GetCursorPosition() const override
    {
        IntPoint screen;
        SDL_GetGlobalMouseState(&screen.x, &screen.y);
        // Goes from screen to client to frame pixels, so the result compares directly with the
        // positions in mouse events.
        return ClientToFrame(ScreenToClient(screen));
    }

    // Mouse positions are reported in the pixels of the frame, also while it is shown scaled.
    IntPoint ClientToFrame(IntPoint client) const { return m_Presenter->ClientToFrame(client); }

    // Painting is queued, not done at once. Repeated calls are not merged: each adds a Paint
    // event.
    void Invalidate() override { m_State.Post(WindowEvent::Simple(WindowEventType::Paint, this)); }
    void PostClose() override { m_State.Post(WindowEvent::Simple(WindowEventType::Close, this)); }

    bool PresentFrame(const uint32_t* pixels, IntSize size, size_t pitch) override
    {
        return m_Presenter->Present(pixels, size, pitch);
    }

protected:
    void ApplyFramed(bool framed) override
    {
        const bool framedNow = (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_BORDERLESS) == 0;
        if (framed != framedNow) {
            SDL_SetWindowBordered(m_Window, framed ? SDL_TRUE : SDL_FALSE);
        }
    }

    // Only what changes is asked: a window manager takes each move as one more, and one asked
    // while it still frames the window anew lands off by the frame.
    void ApplyClientPlacement(IntPoint origin, IntSize size) override
    {
        if (SystemClientSize() != size) {
            SDL_SetWindowSize(m_Window, size.width, size.height);
        }
        if (SystemClientOrigin() != origin) {
            SDL_SetWindowPosition(m_Window, origin.x, origin.y);
        }
    }

    void ApplyFullscreen(MonitorId monitor, const IntRect& monitorArea) override
    {
        if (!WindowManagerMakesFullscreen(m_Window)) {
            // Nothing would act on the request: a frameless window over the monitor is full
            // screen, and without a manager it lands exactly where it is asked to.
            m_CoveredByHand = true;
            SDL_SetWindowBordered(m_Window, SDL_FALSE);
            SDL_SetWindowPosition(m_Window, monitorArea.left, monitorArea.top);
            SDL_SetWindowSize(m_Window, monitorArea.Width(), monitorArea.Height());
            SDL_RaiseWindow(m_Window);
            return;
        }
        // The desktop's own full screen: the manager takes the frame away, covers the monitor
        // exactly and gives the window back as it was.
        const int display = static_cast<int>(monitor) - 1;
        // Monitor ids are display indexes plus one, so id 2 means display 1. Desktop full screen
        // covers the display the window is on, so a window elsewhere first leaves full screen and
        // is centred on the wanted display. An id out of range keeps the current display.
        if (display >= 0 && display < SDL_GetNumVideoDisplays() && display != SDL_GetWindowDisplayIndex(m_Window)) {
            SDL_SetWindowFullscreen(m_Window, 0);
            SDL_SetWindowPosition(m_Window, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
        }
        SDL_SetWindowFullscreen(m_Window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    void ApplyWindowed(IntPoint origin, IntSize size, bool framed) override
    {
        // Undoes whichever way ApplyFullscreen took. A window covered by hand never entered SDL's
        // full-screen state, so only its border and placement need restoring.
        if (m_CoveredByHand) {
            m_CoveredByHand = false;
        } else {
            SDL_SetWindowFullscreen(m_Window, 0);
        }
        // The border is settled before the placement, since adding or removing it can shift the
        // client area.
        ApplyFramed(framed);
        ApplyClientPlacement(origin, size);
    }

    IntPoint SystemClientOrigin() const override
    {
        IntPoint origin;
        SDL_GetWindowPosition(m_Window, &origin.x, &origin.y);
        return origin;
    }

    IntSize SystemClientSize() const override
    {
        IntSize size;
        SDL_GetWindowSize(m_Window, &size.width, &size.height);
        return size;
    }

    std::optional<FrameBorders> SystemFrameBorders() const override
    {
        FrameBorders borders;
        // SDL's order is top, left, bottom, right. A failure gives nullopt, so unknown borders are
        // not mistaken for borders of zero width.
        if (SDL_GetWindowBordersSize(m_Window, &borders.top, &borders.left, &borders.bottom, &borders.right) != 0) {
            return std::nullopt;
        }
        return borders;
    }

private:
    SdlWindowSystem::State& m_State;
    SDL_Window* m_Window;
    std::unique_ptr<SdlFramePresenter> m_Presenter; // goes before its window
    bool m_Captured = false;
    bool m_TrackingLeave = false;
    bool m_CoveredByHand = false; // full screen made without the desktop's help
};

// Turns one SDL event into zero or more posted ones: an event for an unknown window posts nothing,
// while pressing Ctrl with a letter posts a KeyDown and a typed character.
void SdlWindowSystem::State::Translate(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_WINDOWEVENT: {
        SdlWindow* window = Find(event.window.windowID);
        if (!window) {
            return;
        }
        // Read for every window event, but the two numbers are a size only for SIZE_CHANGED; for
        // MOVED they are a position and go unused.
        const IntSize size{event.window.data1, event.window.data2};
        switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
            Post(WindowEvent::Simple(WindowEventType::Paint, window));
            break;
        case SDL_WINDOWEVENT_MOVED:
            Post(WindowEvent::Simple(WindowEventType::Moved, window));
            break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            Post(WindowEvent::Simple(WindowEventType::Moved, window));
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // A size change while minimized is held back, as it would announce a window as
            // restored that is still minimized.
            if (!window->IsMinimized()) {
                Post(WindowEvent::Sized(window, SizeKind::Restored, size));
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            Post(WindowEvent::Sized(window, SizeKind::Minimized, {}));
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            // SDL sends no size with this event, so the window is asked for it.
            Post(WindowEvent::Sized(window, SizeKind::Maximized, window->GetClientSize()));
            break;
        case SDL_WINDOWEVENT_RESTORED:
            Post(WindowEvent::Sized(window, SizeKind::Restored, window->GetClientSize()));
            break;
        case SDL_WINDOWEVENT_LEAVE:
            if (window->TakeLeaveRequest()) {
                Post(WindowEvent::Simple(WindowEventType::MouseLeave, window));
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Post(WindowEvent::Activated(window, true));
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Post(WindowEvent::Activated(window, false));
            break;
        case SDL_WINDOWEVENT_CLOSE:
            Post(WindowEvent::Simple(WindowEventType::Close, window));
            break;
        default:
            break;
        }
        return;
    }
    case SDL_QUIT:
        // A request from outside (a signal, the session ending): ask every window to close.
        for (const auto& entry : windows) {
            // No quit code is set here: a Quit event reaches the engine only through PostQuit.
            Post(WindowEvent::Simple(WindowEventType::Close, entry.second));
        }
        return;
    case SDL_DISPLAYEVENT: {
        WindowEvent change = WindowEvent::Simple(WindowEventType::DisplayChange, nullptr);
        change.bitsPerPixel = 32;
        Post(change);
        return;
    }
    case SDL_MOUSEMOTION:
        if (SdlWindow* window = Find(event.motion.windowID)) {
            Post(WindowEvent::Mouse(WindowEventType::MouseMove, window, window->ClientToFrame({event.motion.x, event.motion.y}),
                                    buttons | ModifierFlags(SDL_GetModState())));
        }
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        SdlWindow* window = Find(event.button.windowID);
        int button = 0;
        uint32_t flag = 0;
        switch (event.button.button) {
        case SDL_BUTTON_LEFT: button = MouseButton::Left; flag = MouseFlag::LeftButton; break;
        case SDL_BUTTON_RIGHT: button = MouseButton::Right; flag = MouseFlag::RightButton; break;
        case SDL_BUTTON_MIDDLE: button = MouseButton::Middle; flag = MouseFlag::MiddleButton; break;
        // Other buttons, such as the side ones, post nothing and leave the held buttons unchanged.
        default: return;
        }
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // Updated before the event is built, so a ButtonDown includes its own flag and a ButtonUp
        // does not. It is also done when the window is unknown, so that a release there cannot
        // leave a button marked as held.
        buttons = down ? (buttons | flag) : (buttons & ~flag);
        if (window) {
            Post(WindowEvent::Mouse(down ? WindowEventType::ButtonDown : WindowEventType::ButtonUp, window,
                                    window->ClientToFrame({event.button.x, event.button.y}),
                                    buttons | ModifierFlags(SDL_GetModState()),
                                    button));
        }
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        SdlWindow* window = Find(event.key.windowID);
        const uint16_t key = SdlVirtualKey(event.key.keysym.sym, event.key.keysym.scancode);
        if (!window || key == 0) {
            return;
        }
        const uint16_t modifiers = event.key.keysym.mod;
        const bool control = (modifiers & KMOD_CTRL) != 0;
        const bool alt = (modifiers & KMOD_ALT) != 0;
        const bool down = event.type == SDL_KEYDOWN;
        // The system-key mark follows the modifiers at this event, so a press with Alt held and a
        // release after Alt is let go can carry different marks.
        Post(WindowEvent::Keyed(down ? WindowEventType::KeyDown : WindowEventType::KeyUp, window, key,
                                IsSystemKey(key, control, alt), event.key.repeat != 0));
        if (!down) {
            return;
        }
        // Repeats are left out because holding the keys would flip the mode back and forth. The
        // toggle comes in addition to the KeyDown, and no character follows, since Alt makes
        // Return a system key.
        if (key == Key::Return && alt && !control && !event.key.repeat) {
            Post(WindowEvent::Simple(WindowEventType::ToggleFullscreen, window));
        }
        if (const auto character = ControlCharacterForKey(key, control, alt)) {
            Post(WindowEvent::Typed(window, *character));
        }
        return;
    }
    case SDL_TEXTINPUT: {
        SdlWindow* window = Find(event.text.windowID);
        // SDL's text event carries no modifiers, so the current state is asked. The test below
        // drops text when exactly one of Ctrl and Alt is held; with both, as for AltGr, it passes.
        const uint16_t modifiers = SDL_GetModState();
        // Ctrl or Alt alone make no text: their keys give control characters or system keys.
        if (!window || ((modifiers & KMOD_CTRL) != 0) != ((modifiers & KMOD_ALT) != 0)) {
            return;
        }
        // One event per UTF-16 unit: a character outside the basic plane arrives as two, high
        // surrogate first.
        for (char16_t unit : Utf8ToUtf16Units(event.text.text)) {
            Post(WindowEvent::Typed(window, unit));
        }
        return;
    }
    default:
        return;
    }
}

SdlWindowSystem::SdlWindowSystem() : m_State(std::make_unique<State>(*this))
{
    // One Close event per request, which the engine answers itself; SDL is not to quit for it.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    {
        // The display libraries print why each of SDL's video drivers found no display; the
        // window system says it once, when a window cannot be opened.
        const QuietStandardError quiet;
        m_State->video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    const char* driver = m_State->video ? SDL_GetCurrentVideoDriver() : nullptr;
    // On X the window surface is to be the server's shared memory image, a plain copy; SDL would
    // otherwise put it on an OpenGL texture, which without a graphics processor costs more than
    // drawing the frame.
    if (driver && std::strcmp(driver, "x11") == 0) {
        // Set before any window exists, as SDL consults the hint when it creates a window's
        // surface.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // Without a display SDL falls back to its invisible drivers; a game nobody can see is no
    // window at all, unless someone asked for such a driver by name.
    const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    // Giving up the subsystem leaves video false, so CreateWindow then fails with an error and
    // GetMonitors returns an empty list.
    if (invisible && !SDL_getenv("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_State->video = false;
    }
}

SdlWindowSystem::~SdlWindowSystem()
{
    // Skipped when the constructor failed to start video or already gave it up, so each successful
    // start is paired with one quit.
    if (m_State->video) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool SdlWindowSystem::HasDisplay() const
{
    return m_State->video;
}

std::unique_ptr<Window> SdlWindowSystem::CreateWindow(const WindowDesc& desc)
{
    if (!m_State->video) {
        SetLastError("there is no display to open it on (run it on a desktop, with DISPLAY or WAYLAND_DISPLAY set)");
        return nullptr;
    }
    // Created hidden, so nothing appears on screen until the window is shown.
    uint32_t flags = SDL_WINDOW_HIDDEN;
    if (desc.style == WindowStyle::Popup) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    SDL_Window* window = SDL_CreateWindow(desc.title.c_str(), desc.position.x, desc.position.y,
                                          desc.clientSize.width, desc.clientSize.height, flags);
    if (!window) {
        SetLastError(SDL_GetError());
        return nullptr;
    }
    // Turns on the SDL_TEXTINPUT events from which Translate takes typed characters.
    SDL_StartTextInput();
    return std::make_unique<SdlWindow>(*m_State, window, desc.style);
}

bool SdlWindowSystem::PollEvent(WindowEvent& event)
{
    State& state = *m_State;
    // SDL is asked only when nothing waits, so events already posted stay ahead of new input.
    if (state.posted.empty() && state.video) {
        SDL_Event sdlEvent;
        // Some SDL events post nothing, so the loop goes on until one does or SDL has no more.
        while (state.posted.empty() && SDL_PollEvent(&sdlEvent)) {
            state.Translate(sdlEvent);
        }
    }
    if (!state.posted.empty()) {
        event = state.posted.front();
        state.posted.pop_front();
        return true;
    }
    // Checked last, so a quit is handed out only after everything posted, including input that
    // arrived after PostQuit.
    if (state.quitCode) {
        event = WindowEvent::Simple(WindowEventType::Quit, nullptr);
        event.exitCode = *state.quitCode;
        state.quitCode.reset();
        return true;
    }
    return false;
}

void SdlWindowSystem::PostQuit(int exitCode)
{
    m_State->quitCode = exitCode;
}

std::vector<MonitorInfo> SdlWindowSystem::GetMonitors() const
{
    std::vector<MonitorInfo> monitors;
    if (!m_State->video) {
        return monitors;
    }
    const int count = SDL_GetNumVideoDisplays();
    for (int index = 0; index < count; ++index) {
        SDL_Rect bounds{};
        SDL_Rect usable{};
        if (SDL_GetDisplayBounds(index, &bounds) != 0) {
            continue;
        }
        // Without usable bounds the whole monitor counts as usable.
        if (SDL_GetDisplayUsableBounds(index, &usable) != 0) {
            usable = bounds;
        }
        // ApplyFullscreen takes the one off the id again. A display skipped above leaves a gap in
        // the ids and does not shift the later ones.
        monitors.push_back({static_cast<MonitorId>(index + 1), ToRect(bounds), ToRect(usable), index == 0});
    }
    return monitors;
}

void SdlWindowSystem::ReleaseCursorClip()
{
    for (const auto& entry : m_State->windows) {
        // A grab and a mouse rectangle each confine the cursor on their own, so both are lifted,
        // for every window.
        SDL_SetWindowGrab(entry.second->Handle(), SDL_FALSE);
        SDL_SetWindowMouseRect(entry.second->Handle(), nullptr);
    }
}

bool SdlWindowSystem::IsKeyDown(uint16_t key) const
{
    if (!m_State->video) {
        return false;
    }
    // SDL refreshes its keyboard state only when events are pumped. Pumping leaves the events in
    // SDL's queue, so PollEvent still delivers them.
    SDL_PumpEvents();
    int count = 0;
    const Uint8* held = SDL_GetKeyboardState(&count);
    for (int scancode = 0; scancode < count; ++scancode) {
        if (!held[scancode]) {
            continue;
        }
        const auto code = static_cast<SDL_Scancode>(scancode);
        // Each held key is translated as its key event would be, so the layout counts here too.
        // The scan covers the whole table because several keys can share a code: either Shift key
        // answers for Shift.
        if (SdlVirtualKey(SDL_GetKeyFromScancode(code), scancode) == key || SdlSidedModifierKey(scancode) == key) {
            return true;
        }
    }
    return false;
}

bool SdlWindowSystem::IsCapsLockOn() const
{
    return m_State->video && (SDL_GetModState() & KMOD_CAPS) != 0;
}

MessageBoxResult SdlWindowSystem::ShowMessageBox(const std::string& caption, const std::string& text)
{
    // The box has no parent window. If it cannot be shown, the text goes to standard error so that
    // the message is not lost.
    if (m_State->video && SDL_ShowSimpleMessageBox(0, caption.c_str(), text.c_str(), nullptr) == 0) {
        return MessageBoxResult::Ok;
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return MessageBoxResult::NoDisplay;
}

void SdlWindowSystem::ApplyCursorVisible(bool visible)
{
    if (m_State->video) {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
}

} // namespace Platform
