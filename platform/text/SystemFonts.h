#pragma once

#include <string>
#include <string_view>

// The fonts installed on the system, as the font configuration knows them.
namespace Platform::Text {

// The path of the installed font file with this file name (compared ignoring the case of A to
// Z, no folder part); empty when none is installed.
std::string FindSystemFontFile(std::string_view fileName);

// The path of the installed font file that best serves the family and style; empty when the
// family is not installed under that name.
std::string FindSystemFontFamily(std::string_view family, bool bold, bool italic);

} // namespace Platform::Text
