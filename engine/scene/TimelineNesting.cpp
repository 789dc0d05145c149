#include "engine/scene/TimelineNesting.h"

#include <algorithm>
#include <map>

#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/Definition_Movie.h"

namespace KavellEngine {

namespace {

const Definition_Movie* LatestMovie(const DefinitionLibrary& library, const String& name)
{
    return dynamic_cast<const Definition_Movie*>(FindDefinition(name, -1, library));
}

// The movies below one on the path being followed, and how deep those already followed nest.
struct Step {
    String name;
    const Definition_Movie* movie = nullptr;
    size_t nextEntry = 0;
    size_t deepestBelow = 0;
};

struct Visit {
    bool open = false;
    // Movies on the longest chain from this one down, itself included; 0 while open.
    size_t depth = 0;
};

} // namespace

std::optional<TimelineNestingFault> FindTimelineNestingFault(const DefinitionLibrary& library, const std::vector<String>& names,
                                                             size_t limit)
{
    // Followed without recursion: the chains to measure may be as deep as the file makes them.
    std::map<String, Visit> visits;
    for (const String& root : names) {
        const Definition_Movie* rootMovie = LatestMovie(library, root);
        if (!rootMovie || visits.count(root)) {
            continue;
        }
        std::vector<Step> path{{root, rootMovie}};
        visits[root].open = true;
        while (!path.empty()) {
            Step& step = path.back();
            const std::vector<TimelineEntry>& entries = step.movie->GetEntries();
            if (step.nextEntry < entries.size()) {
                const TimelineEntry& entry = entries[step.nextEntry++];
                const Definition_Movie* child =
                    entry.kind == TimelineEntry::kLibrary ? LatestMovie(library, entry.definitionOrText) : nullptr;
                if (!child) {
                    continue;
                }
                Visit& visit = visits[entry.definitionOrText];
                if (visit.open) {
                    return TimelineNestingFault{entry.definitionOrText, true};
                }
                if (visit.depth > 0) {
                    step.deepestBelow = std::max(step.deepestBelow, visit.depth);
                    if (path.size() + visit.depth > limit) {
                        return TimelineNestingFault{root, false};
                    }
                    continue;
                }
                if (path.size() + 1 > limit) {
                    return TimelineNestingFault{root, false};
                }
                visit.open = true;
                path.push_back({entry.definitionOrText, child});
                continue;
            }
            const size_t depth = step.deepestBelow + 1;
            visits[step.name] = Visit{false, depth};
            path.pop_back();
            if (!path.empty()) {
                path.back().deepestBelow = std::max(path.back().deepestBelow, depth);
            }
        }
    }
    return std::nullopt;
}

} // namespace KavellEngine
