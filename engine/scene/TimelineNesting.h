#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/String.h"

namespace KavellEngine {

class DefinitionLibrary;

// A movie makes the movies of its timeline as soon as it is made itself, and they make theirs:
// a movie that contains itself, directly or through others, would recurse until the stack
// overflows when it is instanced, one that nests too deep likewise, and one whose movies each
// hold several of the next makes exponentially many instances.
struct TimelineLimits {
    size_t depth = 64;
    // Instances one movie's timelines may make in all, counting every entry as alive at once.
    size_t instances = 65536;
};

struct TimelineNestingFault {
    enum class Kind { Cycle, TooDeep, TooMany };

    Kind kind = Kind::Cycle;
    // The movie met again on its own path, or the one that nests too deep or makes too many.
    String movie;
};

// A movie reached from the named ones (the latest definition of each name) that contains
// itself, or a named one beyond the limits, each library entry taken as the latest definition
// of its name; nothing when all are sound. Names that are no movie are passed over.
std::optional<TimelineNestingFault> FindTimelineNestingFault(const DefinitionLibrary& library, const std::vector<String>& names,
                                                             const TimelineLimits& limits = {});

} // namespace KavellEngine
