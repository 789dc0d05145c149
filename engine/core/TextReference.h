#pragma once

#include <span>

#include "engine/core/Format.h"
#include "engine/core/String.h"

namespace KavellEngine {

// Texts in data may refer to display texts. After optional leading white space (kept in front
// of the result):
// - "|S|" or "|String|", a label, a bar, the text and one closing character: the text;
// - a bar and a decimal id: the string table's text of that id (anything after the digits is
//   ignored; an unknown id or 0 leaves the reference as it is);
// - anything else is shown as it is.
// Formatting applies only to texts that came out of a reference.
void ResolveTextCore(String& out, const String& text, bool format, std::span<const FormatArg> args);

inline void ResolveText(String& out, const String& text)
{
    ResolveTextCore(out, text, false, {});
}

template <typename... Args>
void ResolveTextFormat(String& out, const String& format, const Args&... args)
{
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    ResolveTextCore(out, format, true, std::span<const FormatArg>(list, sizeof...(Args)));
}

} // namespace KavellEngine
