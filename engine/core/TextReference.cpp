/*
 * Replaces a text that refers to another by the text it means. The indentation is set aside first;
 * the rest is tried as an inline tagged text, then as a number for the string table. Both kinds of
 * result meet in Finish, which formats if asked and puts the indentation back.
 */
#include "engine/core/TextReference.h"

#include "engine/core/StringTable.h"
#include "engine/core/StringUtil.h"

namespace KavellEngine {

namespace {

// The white space a reference may be indented with: LF, CR, TAB, VT and the blank.
bool IsReferenceIndent(char16_t ch)
{
    return ch == u'\n' || ch == u'\r' || ch == u'\t' || ch == u'\v' || ch == u' ';
}

void Finish(String& out, const String& prefix, std::u16string_view text, bool format, std::span<const FormatArg> args)
{
    // Formatting sees the text without its indentation.
    String formatted(text);
    if (format) {
        FormatStringArgs(formatted, text, args);
    }
    out = prefix + formatted;
}

} // namespace

void ResolveTextCore(String& out, const String& text, bool format, std::span<const FormatArg> args)
{
    const std::u16string_view all = text.View();
    size_t indent = 0;
    while (indent < all.size() && IsReferenceIndent(all[indent])) {
        ++indent;
    }
    const String prefix(all.substr(0, indent));
    const std::u16string_view body = all.substr(indent);
    if (body.empty() || body[0] != u'|') {
        out = text;
        return;
    }

    for (std::u16string_view tag : {std::u16string_view(u"|String|"), std::u16string_view(u"|S|")}) {
        if (!StartsWith(body, tag)) {
            continue;
        }
        const size_t bar = body.find(u'|', tag.size());
        if (bar == std::u16string_view::npos) {
            out = String(body);
            return;
        }
        const size_t start = bar + 1;
        // Drops the last character, whatever it is: in "|S|Title|Hello|" the text runs from 9 up
        // to 14. For "|S|T|" start is 5 and end 4, hence the check before subtracting.
        const size_t end = body.size() - 1;
        Finish(out, prefix, start < end ? body.substr(start, end - start) : std::u16string_view(), format, args);
        return;
    }

    const uint32_t id = ParseULong(body.substr(1), 10);
    const String found = id != 0 && StringTable::Get() ? StringTable::Get()->Lookup(id) : String();
    // An entry missing from the table and a missing table end alike here.
    if (found.IsEmpty()) {
        out = prefix + body;
        return;
    }
    Finish(out, prefix, found.View(), format, args);
}

} // namespace KavellEngine
