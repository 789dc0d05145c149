/*
 * Cuts, joins, compares, parses and unescapes UTF-16 texts without any shared state. Splitting and
 * number parsing lean on the same white-space test. The integer parsers share one core that reads
 * sign, prefix and digits into a saturating magnitude, which each of them then clamps to its own
 * range. Number parsers stop at the first character that does not fit and report where, rather
 * than refusing trailing text.
 */
#include "engine/core/StringUtil.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>

namespace KavellEngine {

bool IsWhiteSpace(char16_t ch)
{
    return ch == u' ' || (ch >= u'\t' && ch <= u'\r');
}

String Trim(std::u16string_view text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsWhiteSpace(text[first])) {
        ++first;
    }
    while (last > first && IsWhiteSpace(text[last - 1])) {
        --last;
    }
    return String(text.substr(first, last - first));
}

// Empty parts are dropped until the first part has been appended and kept after it, so
// ",,a,,b," gives "a", "", "b", "". With a limit, the delimiter that brings the limit from 2 to
// 1 makes the rest of the text, delimiters included, the last part.
int SplitString(const String& text, StringList& out, char16_t delimiter, bool trim, int maxParts)
{
    const std::u16string_view all = text.View();
    // A zero delimiter or a limit of 1 gives the whole text as one part, even when it is empty.
    if (delimiter == 0 || maxParts == 1) {
        out.push_back(trim ? Trim(all) : text);
        return 1;
    }

    int appended = 0;
    auto append = [&](std::u16string_view part) {
        String value = trim ? Trim(part) : String(part);
        if (value.IsEmpty() && appended == 0) {
            return;
        }
        out.push_back(std::move(value));
        ++appended;
    };

    size_t pos = 0;
    while (true) {
        if (trim) {
            // A white-space delimiter is skipped like any white space, so runs of blanks or of
            // line feeds collapse into one separator.
            while (pos < all.size() && IsWhiteSpace(all[pos])) {
                ++pos;
            }
        }
        // A text that ends in the delimiter gets one more pass with pos equal to its size, which
        // yields the closing empty part.
        size_t end = all.find(delimiter, pos);
        if (end == std::u16string_view::npos) {
            end = all.size();
        }
        append(all.substr(pos, end - pos));
        if (end == all.size()) {
            break;
        }
        pos = end + 1;
        if (maxParts != -1) {
            // Dropped empty parts use up the limit too: with a limit of 2, ",a,b" loses its empty
            // first part and gives the single part "a,b", while "a,b,c" gives "a" and "b,c".
            const int before = maxParts--;
            if (before == 2) {
                append(all.substr(pos));
                break;
            }
        }
    }
    return appended;
}

String JoinLines(const StringList& lines)
{
    String joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) {
            joined += u'\n';
        }
        joined += lines[i].View();
    }
    return joined;
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix)
{
    // substr clamps the length, so a text shorter than the prefix simply compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::u16string_view text, std::u16string_view suffix)
{
    // The size test has to come first, because the subtraction would wrap for a suffix longer than
    // the text.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool EqualsNoCase(std::u16string_view text, std::u16string_view other)
{
    if (text.size() != other.size()) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (ToLowerChar(text[i]) != ToLowerChar(other[i])) {
            return false;
        }
    }
    return true;
}

namespace {

int DigitValue(char16_t ch)
{
    if (ch >= u'0' && ch <= u'9') return ch - u'0';
    if (ch >= u'a' && ch <= u'z') return ch - u'a' + 10;
    if (ch >= u'A' && ch <= u'Z') return ch - u'A' + 10;
    // Too large for any base up to 36, so the digit loop stops at such a character.
    return 99;
}

struct ParsedInteger {
    bool negative = false;
    bool overflow = false;
    uint64_t magnitude = 0; // saturates just above 2^32
    size_t end = 0;         // 0 when no digits were found
};

ParsedInteger ParseIntegerCore(std::u16string_view text, int base)
{
    ParsedInteger result;
    size_t i = 0;
    while (i < text.size() && IsWhiteSpace(text[i])) {
        ++i;
    }
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        result.negative = text[i] == u'-';
        ++i;
    }
    // The prefix counts only with a hexadecimal digit behind it: "0x1F" gives 31 in base 0, but
    // "0xg" is taken as octal and gives 0, with the end just after the "0".
    const bool hasHexPrefix = i + 1 < text.size() && text[i] == u'0' &&
                              (text[i + 1] == u'x' || text[i + 1] == u'X') &&
                              i + 2 < text.size() && DigitValue(text[i + 2]) < 16;
    if (base == 0) {
        base = hasHexPrefix ? 16 : (i < text.size() && text[i] == u'0') ? 8 : 10;
    }
    if (base == 16 && hasHexPrefix) {
        i += 2;
    }
    const size_t firstDigit = i;
    constexpr uint64_t kLimit = uint64_t(1) << 33;
    while (i < text.size() && DigitValue(text[i]) < base) {
        result.magnitude = result.magnitude * base + DigitValue(text[i]);
        // Saturation keeps a long run of digits from wrapping 64 bits, yet leaves the value above
        // both 32-bit ranges so that the callers still clamp. The loop goes on, so the end index
        // lies behind all the digits.
        if (result.magnitude > kLimit) {
            result.magnitude = kLimit;
            result.overflow = true;
        }
        ++i;
    }
    // A sign without digits counts as nothing parsed.
    result.end = i > firstDigit ? i : 0;
    return result;
}

} // namespace

int32_t ParseLong(std::u16string_view text, int base, size_t* end)
{
    const ParsedInteger parsed = ParseIntegerCore(text, base);
    if (end) *end = parsed.end;
    if (!parsed.end) return 0;
    if (parsed.negative) {
        // A magnitude of exactly 2^31 passes, since it negates to the lowest value; the negation
        // runs in 64 bits because +2^31 does not fit an int32_t.
        return parsed.magnitude > 0x80000000u ? std::numeric_limits<int32_t>::min()
                                              : static_cast<int32_t>(-static_cast<int64_t>(parsed.magnitude));
    }
    return parsed.magnitude > 0x7FFFFFFFu ? std::numeric_limits<int32_t>::max()
                                          : static_cast<int32_t>(parsed.magnitude);
}

uint32_t ParseULong(std::u16string_view text, int base, size_t* end)
{
    const ParsedInteger parsed = ParseIntegerCore(text, base);
    if (end) *end = parsed.end;
    if (!parsed.end) return 0;
    // The clamp comes before the sign is applied, so "-4294967296" gives 0xFFFFFFFF and not 0.
    if (parsed.magnitude > 0xFFFFFFFFu) return std::numeric_limits<uint32_t>::max();
    const auto value = static_cast<uint32_t>(parsed.magnitude);
    return parsed.negative ? static_cast<uint32_t>(0u - value) : value;
}

// Decimal numbers only, in the C locale: [sign] digits [. digits] [e [sign] digits]. Words such
// as "inf" and hexadecimal floats are not numbers in the data.
double ParseDouble(std::u16string_view text, size_t* end)
{
    size_t i = 0;
    while (i < text.size() && IsWhiteSpace(text[i])) {
        ++i;
    }
    // Only characters checked here are copied, so strtod never gets to see the other forms it
    // would accept.
    std::string number;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        number += static_cast<char>(text[i++]);
    }
    size_t digits = 0;
    auto takeDigits = [&] {
        size_t count = 0;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
            number += static_cast<char>(text[i++]);
            ++count;
        }
        return count;
    };
    digits += takeDigits();
    if (i < text.size() && text[i] == u'.') {
        number += '.';
        ++i;
        digits += takeDigits();
    }
    // Digits on one side of the point are enough: "5." and ".5" parse, a lone "." does not.
    if (!digits) {
        if (end) *end = 0;
        return 0.0;
    }
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) ++j;
        // An exponent mark without a digit behind it is left unread: "2em" gives 2 and an end of
        // 1.
        if (j < text.size() && text[j] >= u'0' && text[j] <= u'9') {
            number += 'e';
            if (text[i + 1] == u'-' || text[i + 1] == u'+') number += static_cast<char>(text[i + 1]);
            i = j;
            takeDigits();
        }
    }
    if (end) *end = i;
    return std::strtod(number.c_str(), nullptr);
}

void UnescapeString(std::u16string_view in, String& out)
{
    // Collected apart from the output, so the input may be a view of that same string.
    std::u16string result;
    result.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != u'\\') {
            result += in[i];
            continue;
        }
        // Steps onto the escaped character and consumes it, so an escaped backslash cannot begin
        // another escape: two backslashes and an "n" give a backslash and an "n", not a line feed.
        if (++i >= in.size()) {
            break;
        }
        switch (in[i]) {
        case u'\\': result += u'\\'; break;
        case u'n': result += u'\n'; break;
        case u'r': result += u'\r'; break;
        case u't': result += u'\t'; break;
        default: break;
        }
    }
    out = String(std::move(result));
}

} // namespace KavellEngine
