/*
 * Builds UTF-16 text from a printf-like format and a list of typed arguments. FormatStringArgs
 * walks the format, parses each conversion into a Spec and passes it with the next argument to the
 * helper for its letter. Numbers go through snprintf with a rebuilt narrow specification;
 * characters, text and pointers are padded here. Each helper checks the argument's kind first, so
 * a mismatch fails the whole call instead of misreading the value.
 */
#include "engine/core/Format.h"

#include <cstdio>

#include "engine/core/TextConvert.h"

namespace KavellEngine {

namespace {

// One parsed conversion. A width or precision of -1 means none was given. Long stands for both "l"
// and "w", and integers read it as 32 bits, like Default.
struct Spec {
    std::string flags;
    int width = -1;
    int precision = -1;
    enum class Size { Default, Short, Char, Long, LongLong } size = Size::Default;
    char conversion = 0;
};

bool IsDigit(char16_t ch) { return ch >= u'0' && ch <= u'9'; }

// Width counts UTF-16 units and the fill is spaces even with the "0" flag: width 5 and "ab" give
// three spaces and "ab", or "ab" and three spaces with "-".
void Pad(std::u16string& out, std::u16string_view text, const Spec& spec)
{
    const size_t width = spec.width > 0 ? static_cast<size_t>(spec.width) : 0;
    const bool left = spec.flags.find('-') != std::string::npos;
    const size_t fill = width > text.size() ? width - text.size() : 0;
    if (!left) out.append(fill, u' ');
    out += text;
    if (left) out.append(fill, u' ');
}

void AppendAscii(std::u16string& out, const char* text)
{
    for (; *text; ++text) {
        // The cast keeps a byte above 0x7F from being sign-extended where char is signed.
        out += static_cast<unsigned char>(*text);
    }
}

// Flags "-", width 8, precision 3, conversion 'd' and modifier "ll" give "%-8.3lld".
std::string NarrowSpec(const Spec& spec, const char* lengthModifier)
{
    std::string text = "%" + spec.flags;
    if (spec.width >= 0) text += std::to_string(spec.width);
    if (spec.precision >= 0) text += "." + std::to_string(spec.precision);
    text += lengthModifier;
    text += spec.conversion;
    return text;
}

bool FormatInteger(std::u16string& out, const Spec& spec, const FormatArg& arg)
{
    if (arg.kind != FormatArg::Kind::Signed && arg.kind != FormatArg::Kind::Unsigned) {
        return false;
    }
    const uint64_t bits = arg.kind == FormatArg::Kind::Signed ? static_cast<uint64_t>(arg.i) : arg.u;
    const bool isSigned = spec.conversion == 'd' || spec.conversion == 'i';
    // Reduce the value to the width the conversion names, as the C library reads its argument.
    long long signedValue = 0;
    unsigned long long unsignedValue = 0;
    // An argument of -1 prints as 255 with "%hhu" and as 4294967295 with "%u"; 4294967297 prints
    // as 1 with "%d".
    switch (spec.size) {
    case Spec::Size::Char:
        signedValue = static_cast<int8_t>(bits);
        unsignedValue = static_cast<uint8_t>(bits);
        break;
    case Spec::Size::Short:
        signedValue = static_cast<int16_t>(bits);
        unsignedValue = static_cast<uint16_t>(bits);
        break;
    case Spec::Size::LongLong:
        signedValue = static_cast<int64_t>(bits);
        unsignedValue = bits;
        break;
    default:
        signedValue = static_cast<int32_t>(bits);
        unsignedValue = static_cast<uint32_t>(bits);
        break;
    }
    char buffer[128];
    // Both values are now 64 bits wide, so "ll" is right whatever size the format named.
    const std::string format = NarrowSpec(spec, "ll");
    if (isSigned) {
        std::snprintf(buffer, sizeof buffer, format.c_str(), signedValue);
    } else {
        std::snprintf(buffer, sizeof buffer, format.c_str(), unsignedValue);
    }
    AppendAscii(out, buffer);
    return true;
}

bool FormatFloat(std::u16string& out, const Spec& spec, const FormatArg& arg)
{
    if (arg.kind != FormatArg::Kind::Double) {
        return false;
    }
    // Enough for the largest double in "%f" at the default precision: a sign, 309 digits, the
    // point and 6 decimals.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, NarrowSpec(spec, "").c_str(), arg.d);
    AppendAscii(out, buffer);
    return true;
}

bool FormatCharacter(std::u16string& out, const Spec& spec, const FormatArg& arg, bool narrow)
{
    if (arg.kind != FormatArg::Kind::Signed && arg.kind != FormatArg::Kind::Unsigned) {
        return false;
    }
    const uint64_t bits = arg.kind == FormatArg::Kind::Signed ? static_cast<uint64_t>(arg.i) : arg.u;
    if (narrow) {
        // Only the low 8 bits count here, and only the low 16 in the wide case.
        const char byte = static_cast<char>(bits);
        Pad(out, AnsiToWide(std::string_view(&byte, 1)).View(), spec);
    } else {
        const char16_t ch = static_cast<char16_t>(bits);
        Pad(out, std::u16string_view(&ch, 1), spec);
    }
    return true;
}

bool FormatText(std::u16string& out, const Spec& spec, const FormatArg& arg, bool narrow)
{
    // Declared out here because text is a view into it and is used after the branch.
    String converted;
    std::u16string_view text;
    if (narrow) {
        if (arg.kind != FormatArg::Kind::Narrow) return false;
        converted = Utf8ToWide(arg.narrow);
        text = converted.View();
    } else {
        if (arg.kind != FormatArg::Kind::Wide) return false;
        text = arg.wide;
    }
    // Precision counts UTF-16 units after conversion, not UTF-8 bytes, and cuts before padding:
    // "%5.2s" with "abc" gives three spaces and "ab".
    if (spec.precision >= 0 && static_cast<size_t>(spec.precision) < text.size()) {
        text = text.substr(0, spec.precision);
    }
    Pad(out, text, spec);
    return true;
}

bool FormatPointer(std::u16string& out, const Spec& spec, const FormatArg& arg)
{
    if (arg.kind != FormatArg::Kind::Pointer) {
        return false;
    }
    char buffer[32];
    // A fixed 16 upper-case digits without a prefix: 0x1A2B becomes "0000000000001A2B". The
    // precision is not used.
    std::snprintf(buffer, sizeof buffer, "%016llX",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(arg.pointer)));
    Pad(out, std::u16string(buffer, buffer + std::char_traits<char>::length(buffer)), spec);
    return true;
}

// Reads a width or precision: digits, or '*' taking an integer argument.
bool ReadCount(std::u16string_view format, size_t& i, std::span<const FormatArg> args, size_t& next,
               int& count, bool isWidth, Spec& spec)
{
    if (i < format.size() && format[i] == u'*') {
        ++i;
        if (next >= args.size()) return false;
        const FormatArg& arg = args[next++];
        if (arg.kind != FormatArg::Kind::Signed && arg.kind != FormatArg::Kind::Unsigned) return false;
        const auto value = static_cast<int32_t>(arg.kind == FormatArg::Kind::Signed ? arg.i : static_cast<int64_t>(arg.u));
        // A negative width asks for left alignment: -8 adds the "-" flag and gives 8. INT32_MIN
        // has no positive counterpart, so it becomes INT32_MAX, which the limit at the end
        // refuses.
        if (isWidth && value < 0) {
            spec.flags += '-';
            count = value == INT32_MIN ? INT32_MAX : -value;
        } else {
            // A negative precision counts as none given.
            count = value < 0 ? -1 : value;
        }
    } else {
        count = 0;
        bool any = false;
        while (i < format.size() && IsDigit(format[i])) {
            count = count * 10 + (format[i] - u'0');
            // Checked at each digit, so count is at most 100000 before the next multiplication and
            // cannot overflow.
            if (count > 100000) return false; // a width no text needs; refuse rather than allocate
            ++i;
            any = true;
        }
        // Without digits a width is absent, but a precision is 0: "%.f" prints no decimals.
        if (!any && isWidth) count = -1;
    }
    // Values taken through '*' have not met the limit yet.
    return count <= 100000;
}

} // namespace

bool FormatStringArgs(String& out, std::u16string_view format, std::span<const FormatArg> args)
{
    std::u16string result;
    size_t next = 0;
    // Any failure drops the partial result and returns the format text itself, so the caller still
    // has something to show.
    auto fail = [&] {
        out = String(format);
        return false;
    };

    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != u'%') {
            result += format[i];
            continue;
        }
        if (++i >= format.size()) return fail();
        if (format[i] == u'%') {
            result += u'%';
            continue;
        }

        Spec spec;
        while (i < format.size() && std::u16string_view(u"-+ #0").find(format[i]) != std::u16string_view::npos) {
            spec.flags += static_cast<char>(format[i++]);
        }
        // Counts given as '*' take their arguments before the value: "%*.*f" uses width,
        // precision, then number.
        if (!ReadCount(format, i, args, next, spec.width, true, spec)) return fail();
        if (i < format.size() && format[i] == u'.') {
            ++i;
            if (!ReadCount(format, i, args, next, spec.precision, false, spec)) return fail();
        }
        bool forceWide = false;
        bool forceNarrow = false;
        // The longer modifiers are tried first; otherwise "hh" would match as "h" and leave the
        // second 'h' as the conversion.
        if (i + 2 < format.size() && format.substr(i, 3) == u"I64") {
            spec.size = Spec::Size::LongLong;
            i += 3;
        } else if (i + 1 < format.size() && format.substr(i, 2) == u"ll") {
            spec.size = Spec::Size::LongLong;
            i += 2;
        } else if (i + 1 < format.size() && format.substr(i, 2) == u"hh") {
            spec.size = Spec::Size::Char;
            i += 2;
        } else if (i < format.size() && format[i] == u'h') {
            spec.size = Spec::Size::Short;
            forceNarrow = true;
            ++i;
        } else if (i < format.size() && (format[i] == u'l' || format[i] == u'w')) {
            spec.size = Spec::Size::Long;
            forceWide = true;
            ++i;
        }
        if (i >= format.size()) return fail();

        const char16_t conversion = format[i];
        // Refused before the cast to char, which would keep only the low byte and turn U+0164 into
        // 'd'.
        if (conversion > 0x7F) return fail();
        spec.conversion = static_cast<char>(conversion);

        auto takeArg = [&]() -> const FormatArg* { return next < args.size() ? &args[next++] : nullptr; };
        // Too few arguments fail the call; arguments left over at the end are ignored.
        const FormatArg* arg = takeArg();
        if (!arg) return fail();

        bool ok = false;
        switch (conversion) {
        case u'd': case u'i': case u'u': case u'x': case u'X': case u'o':
            ok = FormatInteger(result, spec, *arg);
            break;
        case u'f': case u'F': case u'e': case u'E': case u'g': case u'G': case u'a': case u'A':
            // A floating-point conversion with "h", "hh", "ll" or "I64" fails.
            ok = spec.size == Spec::Size::Default || spec.size == Spec::Size::Long ? FormatFloat(result, spec, *arg) : false;
            break;
        case u'c': case u'C':
            ok = FormatCharacter(result, spec, *arg, forceNarrow || (conversion == u'C' && !forceWide));
            break;
        case u's': case u'S':
            // Lower-case letters take wide text unless "h" is given, capitals narrow text unless
            // "l" or "w" is: "%s" and "%lS" are wide, "%hs" and "%S" narrow. The same holds for
            // 'c' and 'C'.
            ok = FormatText(result, spec, *arg, forceNarrow || (conversion == u'S' && !forceWide));
            break;
        case u'p':
            ok = FormatPointer(result, spec, *arg);
            break;
        default: // "%n" among them: a format never writes through an argument
            ok = false;
            break;
        }
        if (!ok) return fail();
    }
    // Assigned only after the format and arguments have been read, so they may view the old text
    // of out.
    out = String(std::move(result));
    return true;
}

} // namespace KavellEngine
