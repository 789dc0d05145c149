/*
 * Scans the text twice, once by code point for white space and once by ICU's line boundaries, and
 * merges both into one array indexed by UTF-16 unit.
 */
#include "platform/text/LineBreaks.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace Platform::Text {

std::vector<BreakAttributes> FindLineBreaks(std::u16string_view text)
{
    std::vector<BreakAttributes> attributes(text.size());
    for (size_t i = 0; i < text.size();) {
        UChar32 ch = 0;
        const size_t start = i;
        // U16_NEXT moves i past one or two units, so start still names the first and a pair's
        // second unit keeps its defaults.
        U16_NEXT(text.data(), i, text.size(), ch);
        attributes[start].whiteSpace = u_isUWhiteSpace(ch) != 0;
    }
    if (text.empty()) {
        return attributes;
    }

    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* iterator = ubrk_open(UBRK_LINE, "", reinterpret_cast<const UChar*>(text.data()),
                                         static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status) || !iterator) {
        return attributes;
    }
    for (int32_t boundary = ubrk_first(iterator); boundary != UBRK_DONE; boundary = ubrk_next(iterator)) {
        // ICU also reports 0 and the text's length, and the latter would index past the array's
        // end.
        if (boundary > 0 && static_cast<size_t>(boundary) < text.size()) {
            attributes[static_cast<size_t>(boundary)].softBreak = true;
        }
    }
    ubrk_close(iterator);
    return attributes;
}

} // namespace Platform::Text
