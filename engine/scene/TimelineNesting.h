#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/String.h"

namespace KavellEngine {

class DefinitionLibrary;

// A movie makes the movies of its timeline as soon as it is made itself, and they make theirs:
// a movie that contains itself, directly or through others, or that nests movies deeper than
// this would recurse until the stack overflows when it is instanced.
inline constexpr size_t kMaxTimelineNesting = 64;

struct TimelineNestingFault {
    // The movie met again on its own path, or the one that nests too deep.
    String movie;
    // Contains itself; otherwise it only nests too deep.
    bool cycle = false;
};

// A movie reached from the named ones (the latest definition of each name) that contains itself,
// or a named one that nests more than `limit` movies deep, each library entry taken as the latest
// definition of its name; nothing when all are sound. Names that are no movie are passed over.
std::optional<TimelineNestingFault> FindTimelineNestingFault(const DefinitionLibrary& library, const std::vector<String>& names,
                                                             size_t limit);

} // namespace KavellEngine
