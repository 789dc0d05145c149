#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/window/Geometry.h"

namespace Platform {

// A monitor as the window system numbers it; 0 is no monitor.
using MonitorId = uint32_t;

enum class WindowStyle {
    Framed, // caption, system menu and minimise box
    Popup,  // no frame: full-screen display
};

// Thickness of the frame around the client area, in pixels.
struct FrameBorders {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const FrameBorders&, const FrameBorders&) = default;
};

struct WindowDesc {
    std::string title; // UTF-8
    IntSize clientSize;
    IntPoint position; // top-left of the outer window, screen coordinates
    WindowStyle style = WindowStyle::Framed;
};

class WindowSystem;

// One top-level window. It is created hidden; destroying the object destroys the window.
// Screen coordinates have their origin at the top-left of the primary monitor; "workspace"
// coordinates at the top-left of the primary monitor's work area.
//
// Style, placement and full screen are kept here, the same for every backend: where the client
// area belongs while windowed, the frame last seen round it, the monitor a full-screen window
// covers. A backend only carries the requests out on its system (the Apply... and System...
// operations), so a system that forgets or moves things during a switch cannot lose the place
// the window returns to.
class Window {
public:
    Window(WindowSystem& system, WindowStyle style);
    virtual ~Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    virtual void SetTitle(const std::string& title) = 0;
    virtual std::string GetTitle() const = 0;
    // The picture the window manager shows for the window: rows of 32-bit pixels (bytes B, G, R,
    // A), size.width apart. The window keeps its own copy.
    virtual void SetIcon(const uint32_t* pixels, IntSize size) = 0;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
    virtual bool IsMinimized() const = 0;
    // The window has the keyboard focus: the application is the active one.
    virtual bool IsActive() const = 0;
    // Shows the window, brings it to the front and gives it the focus.
    virtual void Raise() = 0;

    WindowStyle GetStyle() const { return m_Style; }
    // While full screen the style is kept for the window's return.
    void SetStyle(WindowStyle style);
    // The frame for the current style; nothing for a popup or a full-screen window.
    FrameBorders GetFrameBorders() const;
    IntSize OuterSizeForClient(IntSize client) const;

    // The outer window, screen coordinates; the monitor's area while full screen.
    IntRect GetWindowRect() const;
    IntSize GetClientSize() const;
    IntPoint GetClientOrigin() const; // screen position of client pixel 0, 0
    IntPoint ClientToScreen(IntPoint client) const;
    IntPoint ScreenToClient(IntPoint screen) const;
    // Moves the outer window's top-left corner; keeps the size. While full screen, moving and
    // sizing change only where the window returns to.
    void SetPosition(IntPoint screenTopLeft);
    void SetClientSize(IntSize size);

    // The outer rectangle the window has when it is neither minimised nor full screen, in
    // workspace coordinates; setting it moves and sizes the window.
    IntRect GetNormalRect() const;
    void SetNormalRect(const IntRect& workspaceRect);

    // Full screen covers the monitor (0: the one that holds the window) and presents the frame
    // scaled to it; leaving puts the client area back where it was.
    void SetFullscreen(bool on, MonitorId monitor);
    bool IsFullscreen() const { return m_Fullscreen; }

    // While captured, the window receives the mouse outside its client area too.
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    virtual bool HasCapture() const = 0;
    // Asks for one MouseLeave event when the mouse next leaves the window.
    virtual void TrackMouseLeave() = 0;
    virtual bool IsTrackingMouseLeave() const = 0;
    // The mouse position in client pixels, also when the mouse is outside the window.
    virtual IntPoint GetCursorPosition() const = 0;

    // Queue a Paint event; a Close event (as if the user closed the window).
    virtual void Invalidate() = 0;
    virtual void PostClose() = 0;

    // Shows a frame of 32-bit pixels (bytes B, G, R, and an unused fourth), `pitch` bytes
    // apart, scaled to the client area; false when it could not be shown.
    virtual bool PresentFrame(const uint32_t* pixels, IntSize size, size_t pitch) = 0;

protected:
    // Takes the system's placement as the place to return to; a backend calls it once its
    // window exists.
    void AdoptSystemPlacement();

    // The system calls behind the bookkeeping.
    // Gives the windowed window its frame, or takes it away.
    virtual void ApplyFramed(bool framed) = 0;
    // Moves and sizes the windowed window's client area (screen coordinates).
    virtual void ApplyClientPlacement(IntPoint origin, IntSize size) = 0;
    // Covers the monitor's area with the client area, without a frame.
    virtual void ApplyFullscreen(MonitorId monitor, const IntRect& monitorArea) = 0;
    // Ends full screen with the client area at the given place.
    virtual void ApplyWindowed(IntPoint origin, IntSize size, bool framed) = 0;
    // Where the system has the client area now.
    virtual IntPoint SystemClientOrigin() const = 0;
    virtual IntSize SystemClientSize() const = 0;
    // The frame the system draws round the windowed client area; nothing when it cannot tell
    // yet (a window not shown, a frame being changed).
    virtual std::optional<FrameBorders> SystemFrameBorders() const = 0;

private:
    // While the window is windowed and not minimised the system's placement is the truth (the
    // user may have moved the window) and is kept; otherwise the one kept stands.
    void KeepSystemPlacement() const;
    // The frame of the windowed style: the one the window has now, or will have on its return.
    FrameBorders WindowedFrame() const;
    IntRect FullscreenArea() const;

    WindowSystem& m_System;
    WindowStyle m_Style;
    bool m_Fullscreen = false;
    MonitorId m_FullscreenMonitor = 0;
    IntRect m_FullscreenArea;
    mutable IntPoint m_NormalOrigin; // client area, screen coordinates
    mutable IntSize m_NormalSize;
    mutable FrameBorders m_Frame; // the frame last seen round the framed window
};

} // namespace Platform
