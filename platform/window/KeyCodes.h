#pragma once

#include <cstdint>

// Key codes as the engine receives them: the virtual-key numbering of the system the engine was
// made for. Letters and digits are their upper-case ASCII codes ('A' to 'Z', '0' to '9').
namespace Platform::Key {

constexpr uint16_t Back = 0x08;
constexpr uint16_t Tab = 0x09;
constexpr uint16_t Clear = 0x0C;
constexpr uint16_t Return = 0x0D;
constexpr uint16_t Shift = 0x10;
constexpr uint16_t Control = 0x11;
constexpr uint16_t Menu = 0x12; // Alt
constexpr uint16_t Pause = 0x13;
constexpr uint16_t CapsLock = 0x14;
constexpr uint16_t Escape = 0x1B;
constexpr uint16_t Space = 0x20;
constexpr uint16_t PageUp = 0x21;
constexpr uint16_t PageDown = 0x22;
constexpr uint16_t End = 0x23;
constexpr uint16_t Home = 0x24;
constexpr uint16_t Left = 0x25;
constexpr uint16_t Up = 0x26;
constexpr uint16_t Right = 0x27;
constexpr uint16_t Down = 0x28;
constexpr uint16_t PrintScreen = 0x2C;
constexpr uint16_t Insert = 0x2D;
constexpr uint16_t Delete = 0x2E;
constexpr uint16_t Digit0 = 0x30; // to 0x39
constexpr uint16_t LetterA = 0x41; // to 0x5A
constexpr uint16_t LeftWindows = 0x5B;
constexpr uint16_t RightWindows = 0x5C;
constexpr uint16_t Apps = 0x5D;
constexpr uint16_t Numpad0 = 0x60; // to 0x69
constexpr uint16_t Multiply = 0x6A;
constexpr uint16_t Add = 0x6B;
constexpr uint16_t Separator = 0x6C;
constexpr uint16_t Subtract = 0x6D;
constexpr uint16_t Decimal = 0x6E;
constexpr uint16_t Divide = 0x6F;
constexpr uint16_t F1 = 0x70; // to F24 = 0x87
constexpr uint16_t NumLock = 0x90;
constexpr uint16_t ScrollLock = 0x91;
constexpr uint16_t LeftShift = 0xA0;
constexpr uint16_t RightShift = 0xA1;
constexpr uint16_t LeftControl = 0xA2;
constexpr uint16_t RightControl = 0xA3;
constexpr uint16_t LeftMenu = 0xA4;
constexpr uint16_t RightMenu = 0xA5;
constexpr uint16_t Semicolon = 0xBA; // ";:" on a US keyboard
constexpr uint16_t Plus = 0xBB;      // "=+"
constexpr uint16_t Comma = 0xBC;
constexpr uint16_t Minus = 0xBD;
constexpr uint16_t Period = 0xBE;
constexpr uint16_t Slash = 0xBF;     // "/?"
constexpr uint16_t Grave = 0xC0;     // "`~"
constexpr uint16_t LeftBracket = 0xDB;
constexpr uint16_t Backslash = 0xDC;
constexpr uint16_t RightBracket = 0xDD;
constexpr uint16_t Quote = 0xDE;
constexpr uint16_t Oem102 = 0xE2;    // the extra key beside left Shift on European keyboards

constexpr uint16_t Letter(char upper) { return static_cast<uint16_t>(upper); }
constexpr uint16_t Function(int number) { return static_cast<uint16_t>(F1 + number - 1); }

} // namespace Platform::Key
