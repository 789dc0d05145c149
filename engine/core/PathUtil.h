#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/String.h"

namespace KavellEngine {

// '*' matches any run of characters (also none), '?' exactly one. An empty pattern or "*"
// matches everything. Without case sensitivity, A to Z compare as a to z. `length` limits the
// name when it is not -1.
bool WildcardMatch(std::u16string_view name, std::u16string_view pattern, bool caseSensitive, int length = -1);

// A path from data or saved files that stays below the folder it is taken in: not empty, no
// drive, no leading separator and no ".." part ("\" and "/" both separate).
bool IsContainedRelativePath(std::u16string_view path);

// "ui" becomes "ui.dat"; a name that holds a '.' is kept.
String AddDatExtension(const String& name);

// The next power of two above the value: 0 and 1 give 2, 3 gives 4, 4 gives 8. A value with
// bit 31 set has no 32-bit answer and saturates at 0x80000000.
void NextPowerOfTwo(uint32_t& value);

} // namespace KavellEngine
