/*
 * Converts between the engine's UTF-16 strings and two narrow encodings, UTF-8 and Windows-1252.
 * The UTF-8 decoder assembles a code point, checks it and writes one or two UTF-16 units; the
 * encoder joins surrogate pairs again before it writes bytes. IsWellFormedUtf8 applies the same
 * limits without converting, by narrowing the range of the second byte. The Windows-1252 pair
 * works unit by unit through one shared table.
 */
#include "engine/core/TextConvert.h"

#include <array>
#include <cstdint>

namespace KavellEngine {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// 0x80..0x9F of Windows-1252; the five unassigned bytes map to the same C1 code points, as the
// system's own conversion does.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Above U+FFFF the value less 0x10000 is split into two 10-bit halves: U+1F600 leaves 0xF600,
// whose halves 0x3D and 0x200 give 0xD83D 0xDE00. The caller must have ruled out values above
// U+10FFFF.
void AppendCodePoint(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

} // namespace

String Utf8ToWide(std::string_view utf8)
{
    std::u16string out;
    // Enough for any input, as no sequence yields more units than it has bytes.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += lead;
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        // 0xC0 and 0xC1 could only begin overlong forms, and 0x80..0xBF are continuation bytes, so
        // neither is taken as a lead. The mask keeps the payload bits: E2 82 AC starts with 2,
        // grows to 0x82 and ends as 0x20AC.
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1; cp = lead & 0x1F; minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2; cp = lead & 0x0F; minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3; cp = lead & 0x07; minimum = 0x10000;
        } else {
            out += kReplacement;
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool valid = true;
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= utf8.size() || (static_cast<unsigned char>(utf8[j]) & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[j]) & 0x3F);
        }
        // The minimum catches overlong forms: E0 80 AF decodes to 0x2F, below 0x800. A complete
        // but forbidden sequence becomes one replacement character; in E2 82 41 the first two
        // bytes become one and 0x41 still comes out as "A".
        if (!valid || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += kReplacement;
            i = j; // a byte that broke the sequence is read again as a lead byte
            continue;
        }
        AppendCodePoint(out, cp);
        i = j;
    }
    return String(std::move(out));
}

void Utf8ToWide(String& out, const char* utf8)
{
    // A null pointer gives the empty string; otherwise the text ends at its first zero byte.
    out = utf8 ? Utf8ToWide(std::string_view(utf8)) : String();
}

std::string WideToUtf8(std::u16string_view wide)
{
    std::string out;
    out.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        char32_t cp = wide[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
            wide[i + 1] <= 0xDFFF) {
            // Undoes the split in AppendCodePoint: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. The extra step below keeps the second half from being read again as a lone
            // surrogate.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // A surrogate without its partner has no UTF-8 form; replacing it keeps the output
            // well-formed for any input.
            cp = kReplacement;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

bool IsWellFormedUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80; // no overlong forms
            high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
        } else {
            return false;
        }
        // i is below the size here, so the subtraction cannot wrap, and the loop below needs no
        // bounds check.
        if (text.size() - i - 1 < extra) {
            return false;
        }
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            // Only the second byte has the narrowed range, which is enough: after 0xED, a byte of
            // 0xA0 or more would lead into the surrogates.
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
                return false;
            }
        }
        i += extra + 1;
    }
    return true;
}

String AnsiToWide(std::string_view ansi)
{
    std::u16string out(ansi.size(), u'\0');
    for (size_t i = 0; i < ansi.size(); ++i) {
        const auto byte = static_cast<unsigned char>(ansi[i]);
        // Outside 0x80..0x9F a byte equals its code point, so one byte always gives one unit.
        out[i] = (byte >= 0x80 && byte < 0xA0) ? kCp1252High[byte - 0x80] : byte;
    }
    return String(std::move(out));
}

std::string WideToAnsi(std::u16string_view wide)
{
    std::string out;
    out.reserve(wide.size());
    for (char16_t ch : wide) {
        // Units 0x80..0x9F do not pass straight through but must be found in the table: 0x81 is
        // there and keeps its byte, while 0x80 is not and becomes "?".
        if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) {
            out += static_cast<char>(ch);
            continue;
        }
        char mapped = '?';
        // The table holds no value twice, so each byte that AnsiToWide has widened comes back
        // unchanged. A surrogate pair matches nothing and gives two question marks.
        for (size_t k = 0; k < kCp1252High.size(); ++k) {
            if (kCp1252High[k] == ch) {
                mapped = static_cast<char>(0x80 + k);
                break;
            }
        }
        out += mapped;
    }
    return out;
}

} // namespace KavellEngine
