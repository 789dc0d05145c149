#pragma once

#include <string>
#include <vector>

#include "engine/core/StringUtil.h"

namespace KavellTest {

// Engine strings as UTF-8, so that failed comparisons print readably.
inline std::vector<std::string> Utf8(const KavellEngine::StringList& list)
{
    std::vector<std::string> out;
    for (const KavellEngine::String& text : list) {
        out.push_back(text.ToUtf8());
    }
    return out;
}

using Utf8List = std::vector<std::string>;

} // namespace KavellTest
