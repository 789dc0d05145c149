#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// The character a key press types besides the text the keyboard layout produces: Backspace,
// Tab, Enter and Escape type their control characters, and Ctrl with a letter types 1 to 26.
std::optional<char16_t> ControlCharacterForKey(uint16_t key, bool control, bool alt);

// Whether the system keeps the key for its own menu handling: keys pressed with Alt but without
// Ctrl (Ctrl+Alt is AltGr on many layouts), Alt itself and F10.
bool IsSystemKey(uint16_t key, bool control, bool alt);

// Typed text as UTF-16 code units; a character outside the basic plane gives a surrogate pair,
// and a malformed sequence gives U+FFFD.
std::u16string Utf8ToUtf16Units(std::string_view text);

} // namespace Platform
