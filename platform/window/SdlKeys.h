#pragma once

#include <cstdint>

namespace Platform {

// The key code for an SDL key (its layout-dependent key code and its scan code, as plain
// numbers so that this header needs no SDL header); 0 for a key without one. Shift, Ctrl and
// Alt give the side-neutral codes, as key events carry them.
uint16_t SdlVirtualKey(int32_t keycode, int scancode);

// Key::LeftShift, Key::RightControl and so on for a modifier scan code; 0 for other keys.
uint16_t SdlSidedModifierKey(int scancode);

} // namespace Platform
