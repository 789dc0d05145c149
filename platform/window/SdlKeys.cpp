/*
 * Translates SDL key identities into the engine's virtual-key codes. Letters and digits are taken
 * from the layout's key code first; what that does not settle goes through a table of single scan
 * codes and then through runs of consecutive ones. Left and right Shift, Ctrl and Alt share a
 * neutral code on this path, and a separate lookup gives the sided codes, so a caller that accepts
 * either form must ask both.
 */
#include "platform/window/SdlKeys.h"

#include <SDL.h>

#include "platform/window/KeyCodes.h"

namespace Platform {

namespace {

// Keys whose code follows their place on the keyboard rather than the layout.
uint16_t KeyFromScancode(int scancode)
{
    switch (scancode) {
    case SDL_SCANCODE_RETURN: return Key::Return;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_BACKSPACE: return Key::Back;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_CAPSLOCK: return Key::CapsLock;
    case SDL_SCANCODE_PRINTSCREEN: return Key::PrintScreen;
    case SDL_SCANCODE_SCROLLLOCK: return Key::ScrollLock;
    case SDL_SCANCODE_PAUSE: return Key::Pause;
    case SDL_SCANCODE_INSERT: return Key::Insert;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_PAGEUP: return Key::PageUp;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_NUMLOCKCLEAR: return Key::NumLock;
    case SDL_SCANCODE_KP_DIVIDE: return Key::Divide;
    case SDL_SCANCODE_KP_MULTIPLY: return Key::Multiply;
    case SDL_SCANCODE_KP_MINUS: return Key::Subtract;
    case SDL_SCANCODE_KP_PLUS: return Key::Add;
    // Keypad Enter is not told apart from the main Return key.
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_KP_PERIOD: return Key::Decimal;
    case SDL_SCANCODE_KP_COMMA: return Key::Separator;
    case SDL_SCANCODE_KP_0: return Key::Numpad0;
    case SDL_SCANCODE_APPLICATION: return Key::Apps;
    case SDL_SCANCODE_NONUSBACKSLASH: return Key::Oem102;
    // Both sides fall together here; SdlSidedModifierKey tells them apart.
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return Key::Control;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return Key::Shift;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return Key::Menu;
    case SDL_SCANCODE_LGUI: return Key::LeftWindows;
    case SDL_SCANCODE_RGUI: return Key::RightWindows;
    // Punctuation by its place on a US keyboard, for layouts whose keys type other characters.
    case SDL_SCANCODE_SEMICOLON: return Key::Semicolon;
    case SDL_SCANCODE_EQUALS: return Key::Plus;
    case SDL_SCANCODE_COMMA: return Key::Comma;
    case SDL_SCANCODE_MINUS: return Key::Minus;
    case SDL_SCANCODE_PERIOD: return Key::Period;
    case SDL_SCANCODE_SLASH: return Key::Slash;
    case SDL_SCANCODE_GRAVE: return Key::Grave;
    case SDL_SCANCODE_LEFTBRACKET: return Key::LeftBracket;
    case SDL_SCANCODE_BACKSLASH: return Key::Backslash;
    case SDL_SCANCODE_RIGHTBRACKET: return Key::RightBracket;
    case SDL_SCANCODE_APOSTROPHE: return Key::Quote;
    default: break;
    }
    // SDL numbers the keypad 1 to 9 and then 0, so 0 has its own case above. Keypad 3 gives 0x60 +
    // 1 + 2 = 0x63.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
        return static_cast<uint16_t>(Key::Numpad0 + 1 + (scancode - SDL_SCANCODE_KP_1));
    }
    // F5 gives Function(1 + 4), which is 0x70 + 5 - 1 = 0x74.
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return Key::Function(1 + scancode - SDL_SCANCODE_F1);
    }
    // F13 does not follow F12 in SDL's numbering, so the upper keys need a range of their own; F13
    // gives 0x70 + 12 = 0x7C.
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) {
        return Key::Function(13 + scancode - SDL_SCANCODE_F13);
    }
    // Letters and digits of a layout whose key at that place types no ASCII letter or digit.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return static_cast<uint16_t>(Key::LetterA + (scancode - SDL_SCANCODE_A));
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return static_cast<uint16_t>(Key::Digit0 + 1 + (scancode - SDL_SCANCODE_1));
    }
    // In SDL's numbering 0 comes after 9 here too; the formula above would turn it into 0x3A.
    if (scancode == SDL_SCANCODE_0) {
        return Key::Digit0;
    }
    return 0;
}

} // namespace

uint16_t SdlVirtualKey(int32_t keycode, int scancode)
{
    // Letters and digits follow the layout, as their codes do on the system the engine was made for.
    if (keycode >= SDLK_a && keycode <= SDLK_z) {
        // On a French layout the key at the US Q place has the key code of a, so it gives 0x41 and
        // not 0x51.
        return static_cast<uint16_t>(Key::LetterA + (keycode - SDLK_a));
    }
    // Keypad keys are kept out so that they reach the Numpad codes. The range test works because
    // KP_0 directly follows KP_9.
    if (keycode >= SDLK_0 && keycode <= SDLK_9 && !(scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0)) {
        return static_cast<uint16_t>(Key::Digit0 + (keycode - SDLK_0));
    }
    return KeyFromScancode(scancode);
}

// IsKeyDown asks this beside SdlVirtualKey, so a held left Shift answers for both Shift and
// LeftShift.
uint16_t SdlSidedModifierKey(int scancode)
{
    switch (scancode) {
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftControl;
    case SDL_SCANCODE_RCTRL: return Key::RightControl;
    case SDL_SCANCODE_LALT: return Key::LeftMenu;
    case SDL_SCANCODE_RALT: return Key::RightMenu;
    default: return 0;
    }
}

} // namespace Platform
