#pragma once

#include <cstddef>
#include <cstdint>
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

// One top-level window. It is created hidden; destroying the object destroys the window.
// Screen coordinates have their origin at the top-left of the primary monitor; "workspace"
// coordinates at the top-left of the primary monitor's work area.
class Window {
public:
    virtual ~Window() = default;

    virtual void SetTitle(const std::string& title) = 0;
    virtual std::string GetTitle() const = 0;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
    virtual bool IsMinimized() const = 0;
    // The window has the keyboard focus: the application is the active one.
    virtual bool IsActive() const = 0;
    // Shows the window, brings it to the front and gives it the focus.
    virtual void Raise() = 0;

    virtual WindowStyle GetStyle() const = 0;
    virtual void SetStyle(WindowStyle style) = 0;
    // The frame for the current style; nothing for a popup.
    virtual FrameBorders GetFrameBorders() const = 0;
    IntSize OuterSizeForClient(IntSize client) const;

    // The outer window, screen coordinates.
    virtual IntRect GetWindowRect() const = 0;
    virtual IntSize GetClientSize() const = 0;
    virtual IntPoint GetClientOrigin() const = 0; // screen position of client pixel 0, 0
    IntPoint ClientToScreen(IntPoint client) const;
    IntPoint ScreenToClient(IntPoint screen) const;
    // Moves the outer window's top-left corner; keeps the size.
    virtual void SetPosition(IntPoint screenTopLeft) = 0;
    virtual void SetClientSize(IntSize size) = 0;

    // The outer rectangle the window has when it is neither minimised nor full screen, in
    // workspace coordinates; setting it moves and sizes the window.
    virtual IntRect GetNormalRect() const = 0;
    virtual void SetNormalRect(const IntRect& workspaceRect) = 0;

    // Full screen covers the monitor and presents the frame scaled to it.
    virtual void SetFullscreen(bool on, MonitorId monitor) = 0;
    virtual bool IsFullscreen() const = 0;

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
};

} // namespace Platform
