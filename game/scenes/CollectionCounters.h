#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/String.h"

namespace KavellEngine {
class XmlNode;
}

namespace Petalwick {

// The kinds of objects a location makes the player collect, each with its own counter: the zones
// of a kind are known by the start of their id, and the counter's saved member and the movie
// that shows it under the panel's list are named by the location.
class CollectionCounters {
public:
    struct Kind {
        const char16_t* member;
        // The start of the ids of the kind's zones (or events).
        const char16_t* prefix;
        // The kind's movie under the panel's "list"; null when the kind shows no counter.
        const char16_t* movie;
        int32_t start;
    };
    // No kind matched.
    static constexpr int kNoKind = -1;

    explicit CollectionCounters(std::vector<Kind> kinds);

    void Reset();
    // The first kind, in table order, whose prefix starts the id.
    int Match(const KavellEngine::String& id) const;
    // One object of the kind collected: its counter goes down unless it already stands at 0 (or
    // below, once the location is won). True when the find counted.
    bool CountDown(int kind);
    void CountUp(int kind);
    bool AllZero() const;
    // Every counter at that value; -1 keeps a won location from winning again.
    void SetAll(int32_t value);
    int32_t Sum() const;

    int32_t Get(int kind) const { return m_Counts[static_cast<size_t>(kind)]; }
    const Kind& GetKind(int kind) const { return m_Kinds[static_cast<size_t>(kind)]; }
    int KindCount() const { return static_cast<int>(m_Kinds.size()); }

    // One int member per kind, in table order.
    void Write(KavellEngine::XmlNode& element) const;
    // Counters whose member is missing keep their value.
    void Read(const KavellEngine::XmlNode& element);

private:
    std::vector<Kind> m_Kinds;
    std::vector<int32_t> m_Counts;
};

} // namespace Petalwick
