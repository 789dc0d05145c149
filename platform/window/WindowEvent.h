#pragma once

#include <cstdint>

#include "platform/window/Geometry.h"

namespace Platform {

class Window;

// The key-state flags that mouse events carry, with the values the engine's input events use.
namespace MouseFlag {
constexpr uint32_t LeftButton = 0x1;
constexpr uint32_t RightButton = 0x2;
constexpr uint32_t Shift = 0x4;
constexpr uint32_t Control = 0x8;
constexpr uint32_t MiddleButton = 0x10;
} // namespace MouseFlag

// Mouse buttons as the engine numbers them.
namespace MouseButton {
constexpr int Left = 0;
constexpr int Right = 1;
constexpr int Middle = 2;
} // namespace MouseButton

enum class WindowEventType {
    Close,            // the user asks to close the window
    Size,             // restored, minimised or maximised; sizeKind and size
    Activate,         // the application gained (active) or lost the focus
    Paint,            // the window needs its picture again
    MouseMove,        // position, keyFlags
    ButtonDown,       // button, position, keyFlags (the button's own flag included)
    ButtonUp,         // button, position, keyFlags (the button's own flag no longer set)
    MouseLeave,       // the mouse left the window after TrackMouseLeave asked for it
    KeyDown,          // key, repeat, systemKey
    KeyUp,            // key, systemKey
    Char,             // character: one UTF-16 unit of typed text
    ToggleFullscreen, // Alt+Enter
    Moved,            // the window was moved, possibly onto another monitor
    DisplayChange,    // monitors or the display mode changed; bitsPerPixel
    Quit,             // PostQuit was called and no other event waits; exitCode
};

enum class SizeKind { Restored, Minimized, Maximized };

struct WindowEvent {
    WindowEventType type = WindowEventType::Paint;
    Window* window = nullptr; // null only for Quit and DisplayChange
    SizeKind sizeKind = SizeKind::Restored;
    IntSize size;
    bool active = false;
    IntPoint position; // client pixels
    int button = MouseButton::Left;
    uint32_t keyFlags = 0;
    uint16_t key = 0;
    bool repeat = false;
    // A key pressed with Alt (and without Ctrl), F10 or Alt itself: the system keeps these for
    // its own menu handling, and the engine does not treat them as keys.
    bool systemKey = false;
    char16_t character = 0;
    int exitCode = 0;
    int bitsPerPixel = 0;

    static WindowEvent Simple(WindowEventType type, Window* window)
    {
        WindowEvent event;
        event.type = type;
        event.window = window;
        return event;
    }
    static WindowEvent Sized(Window* window, SizeKind kind, IntSize size)
    {
        WindowEvent event = Simple(WindowEventType::Size, window);
        event.sizeKind = kind;
        event.size = size;
        return event;
    }
    static WindowEvent Activated(Window* window, bool active)
    {
        WindowEvent event = Simple(WindowEventType::Activate, window);
        event.active = active;
        return event;
    }
    static WindowEvent Mouse(WindowEventType type, Window* window, IntPoint position, uint32_t keyFlags,
                             int button = MouseButton::Left)
    {
        WindowEvent event = Simple(type, window);
        event.position = position;
        event.keyFlags = keyFlags;
        event.button = button;
        return event;
    }
    static WindowEvent Keyed(WindowEventType type, Window* window, uint16_t key, bool systemKey = false,
                             bool repeat = false)
    {
        WindowEvent event = Simple(type, window);
        event.key = key;
        event.systemKey = systemKey;
        event.repeat = repeat;
        return event;
    }
    static WindowEvent Typed(Window* window, char16_t character)
    {
        WindowEvent event = Simple(WindowEventType::Char, window);
        event.character = character;
        return event;
    }
};

} // namespace Platform
