#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Platform::Text {

// What the line-break analysis says about one UTF-16 unit of a text.
struct BreakAttributes {
    bool softBreak = false;  // a line may start at this unit
    bool whiteSpace = false; // the unit is white space, dropped where a line is broken
};

// One entry per UTF-16 unit, by the Unicode line-breaking rules. The first unit never allows a
// break; the units of a surrogate pair other than the first never do either. An analysis that
// cannot run leaves every soft break off.
std::vector<BreakAttributes> FindLineBreaks(std::u16string_view text);

} // namespace Platform::Text
