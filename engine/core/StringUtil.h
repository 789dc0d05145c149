#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/String.h"

namespace KavellEngine {

using StringList = std::vector<String>;

// Space, TAB, LF, VT, FF and CR: the white space of the C runtime's classification.
bool IsWhiteSpace(char16_t ch);
String Trim(std::u16string_view text);

// Cuts the text at each delimiter; see the comment in the source for the exact rules on empty
// parts and on the part limit (-1 means none). Appends to the list; returns how many it appended.
int SplitString(const String& text, StringList& out, char16_t delimiter, bool trim, int maxParts = -1);
String JoinLines(const StringList& lines);

bool StartsWith(std::u16string_view text, std::u16string_view prefix);
bool EndsWith(std::u16string_view text, std::u16string_view suffix);
bool EqualsNoCase(std::u16string_view text, std::u16string_view other);

// The C library's 32-bit parsers: leading white space, an optional sign, base 0 detecting "0x"
// hexadecimal and leading-0 octal. Out-of-range values clamp; the unsigned parser negates a
// leading minus modulo 2^32, so "-1" gives 0xFFFFFFFF. `end` receives the index after the last
// character used (0 when nothing parsed).
int32_t ParseLong(std::u16string_view text, int base, size_t* end = nullptr);
uint32_t ParseULong(std::u16string_view text, int base, size_t* end = nullptr);
double ParseDouble(std::u16string_view text, size_t* end = nullptr);

inline int ParseInt(std::u16string_view text) { return ParseLong(text, 0); }
inline unsigned ParseUInt(std::u16string_view text) { return ParseULong(text, 0); }
inline float ParseFloat(std::u16string_view text) { return static_cast<float>(ParseDouble(text)); }

// Backslash-backslash, -n, -r and -t become a backslash, LF, CR and TAB; a backslash before any
// other character, or at the end, is dropped together with that character.
void UnescapeString(std::u16string_view in, String& out);

} // namespace KavellEngine
