#pragma once

#include <string>
#include <string_view>

#include "engine/core/String.h"

namespace KavellEngine {

// UTF-8 is used only toward the XML parser, Lua and the file system. Malformed input becomes
// U+FFFD rather than being dropped, so a bad byte never shortens a text silently.
String Utf8ToWide(std::string_view utf8);
void Utf8ToWide(String& out, const char* utf8);
std::string WideToUtf8(std::u16string_view wide);
// Only shortest forms, no surrogates, nothing above U+10FFFF.
bool IsWellFormedUtf8(std::string_view text);

// Windows-1252, the code page the scripts' narrow texts are in. Characters it cannot hold
// become '?'.
String AnsiToWide(std::string_view ansi);
std::string WideToAnsi(std::u16string_view wide);

} // namespace KavellEngine
