#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/String.h"

namespace KavellEngine {

// One argument of a printf-style format, with its type kept so that the formatter can check
// every conversion against what it is given.
struct FormatArg {
    enum class Kind { Signed, Unsigned, Double, Wide, Narrow, Pointer };

    Kind kind = Kind::Signed;
    int64_t i = 0;
    uint64_t u = 0;
    double d = 0.0;
    std::u16string_view wide;
    std::string_view narrow; // UTF-8
    const void* pointer = nullptr;

    template <typename T>
        requires(std::is_integral_v<T> || std::is_enum_v<T>)
    FormatArg(T value)
    {
        if constexpr (std::is_enum_v<T>) {
            kind = Kind::Signed;
            i = static_cast<int64_t>(value);
        } else if constexpr (std::is_signed_v<T>) {
            kind = Kind::Signed;
            i = value;
        } else {
            kind = Kind::Unsigned;
            u = value;
        }
    }
    FormatArg(float value) : kind(Kind::Double), d(value) {}
    FormatArg(double value) : kind(Kind::Double), d(value) {}
    FormatArg(const String& value) : kind(Kind::Wide), wide(value.View()) {}
    FormatArg(std::u16string_view value) : kind(Kind::Wide), wide(value) {}
    FormatArg(const std::u16string& value) : kind(Kind::Wide), wide(value) {}
    FormatArg(const char16_t* value) : kind(Kind::Wide), wide(value ? value : u"(null)") {}
    FormatArg(std::string_view value) : kind(Kind::Narrow), narrow(value) {}
    FormatArg(const std::string& value) : kind(Kind::Narrow), narrow(value) {}
    FormatArg(const char* value) : kind(Kind::Narrow), narrow(value ? value : "(null)") {}
    FormatArg(const void* value) : kind(Kind::Pointer), pointer(value) {}
};

// The wide printf conventions of the engine's texts: "%s" takes a wide string and "%S" a narrow
// one ("%ls"/"%ws" and "%hs" say so explicitly), "%c" a wide character and "%C" a narrow one;
// "l" is 32 bits and "ll" or "I64" 64 bits. A conversion that does not fit its argument, a
// missing argument, "%n" or an unknown conversion makes the whole call fail: the result is then
// false and `out` holds the format text unchanged.
bool FormatStringArgs(String& out, std::u16string_view format, std::span<const FormatArg> args);

template <typename... Args>
bool FormatString(String& out, std::u16string_view format, const Args&... args)
{
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    return FormatStringArgs(out, format, std::span<const FormatArg>(list, sizeof...(Args)));
}

// For code that only wants the text.
template <typename... Args>
String Format(std::u16string_view format, const Args&... args)
{
    String out;
    FormatString(out, format, args...);
    return out;
}

} // namespace KavellEngine
