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

// A movie on the path being followed, and what the entries already followed below it make.
struct Step {
    String name;
    const Definition_Movie* movie = nullptr;
    size_t nextEntry = 0;
    size_t deepestBelow = 0;
    size_t instancesBelow = 0;
};

struct Visit {
    bool open = false;
    // Movies on the longest chain from this one down, itself included; 0 while open.
    size_t depth = 0;
    // Instances its timelines make in all.
    size_t instances = 0;
};

} // namespace

std::optional<TimelineNestingFault> FindTimelineNestingFault(const DefinitionLibrary& library, const std::vector<String>& names,
                                                             const TimelineLimits& limits)
{
    using Kind = TimelineNestingFault::Kind;
    // Counts stop just past the limit, so that chains of any length cannot overflow them.
    const auto add = [&limits](size_t a, size_t b) { return std::min(a + b, limits.instances + 1); };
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
            if (step.instancesBelow > limits.instances) {
                return TimelineNestingFault{Kind::TooMany, root};
            }
            const std::vector<TimelineEntry>& entries = step.movie->GetEntries();
            if (step.nextEntry < entries.size()) {
                const TimelineEntry& entry = entries[step.nextEntry++];
                const Definition_Movie* child =
                    entry.kind == TimelineEntry::kLibrary ? LatestMovie(library, entry.definitionOrText) : nullptr;
                if (!child) {
                    step.instancesBelow = add(step.instancesBelow, 1);
                    continue;
                }
                Visit& visit = visits[entry.definitionOrText];
                if (visit.open) {
                    return TimelineNestingFault{Kind::Cycle, entry.definitionOrText};
                }
                if (visit.depth > 0) {
                    step.deepestBelow = std::max(step.deepestBelow, visit.depth);
                    step.instancesBelow = add(step.instancesBelow, add(visit.instances, 1));
                    if (path.size() + visit.depth > limits.depth) {
                        return TimelineNestingFault{Kind::TooDeep, root};
                    }
                    continue;
                }
                if (path.size() + 1 > limits.depth) {
                    return TimelineNestingFault{Kind::TooDeep, root};
                }
                visit.open = true;
                path.push_back({entry.definitionOrText, child});
                continue;
            }
            const Visit done{false, step.deepestBelow + 1, step.instancesBelow};
            visits[step.name] = done;
            path.pop_back();
            if (!path.empty()) {
                path.back().deepestBelow = std::max(path.back().deepestBelow, done.depth);
                path.back().instancesBelow = add(path.back().instancesBelow, add(done.instances, 1));
            }
        }
    }
    return std::nullopt;
}

} // namespace KavellEngine
