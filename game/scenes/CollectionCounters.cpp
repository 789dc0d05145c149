/*
 * Keeps one counter per kind of object, in step with the table of kinds: index i means the same
 * kind in both vectors. A location matches a zone's id to a kind, counts it up or down, and tests
 * the total or the all-zero state.
 */
#include "game/scenes/CollectionCounters.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "engine/core/SerialMembers.h"
#include "engine/core/StringUtil.h"
#include "game/shell/RecordMembers.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::XmlNode;

// m_Counts takes its size from the member m_Kinds, since the parameter has been moved from;
// m_Kinds must therefore stay declared first.
CollectionCounters::CollectionCounters(std::vector<Kind> kinds) : m_Kinds(std::move(kinds)), m_Counts(m_Kinds.size())
{
    Reset();
}

void CollectionCounters::Reset()
{
    for (size_t i = 0; i < m_Kinds.size(); ++i) {
        m_Counts[i] = m_Kinds[i].start;
    }
}

int CollectionCounters::Match(const String& id) const
{
    // If one prefix begins another, the shorter one must come later in the table or it takes both
    // kinds' ids.
    for (size_t i = 0; i < m_Kinds.size(); ++i) {
        if (KavellEngine::StartsWith(id.View(), std::u16string_view(m_Kinds[i].prefix))) {
            return static_cast<int>(i);
        }
    }
    return kNoKind;
}

bool CollectionCounters::CountDown(int kind)
{
    if (kind < 0 || kind >= KindCount() || m_Counts[static_cast<size_t>(kind)] <= 0) {
        return false;
    }
    --m_Counts[static_cast<size_t>(kind)];
    return true;
}

void CollectionCounters::CountUp(int kind)
{
    if (kind >= 0 && kind < KindCount()) {
        ++m_Counts[static_cast<size_t>(kind)];
    }
}

bool CollectionCounters::AllZero() const
{
    // A counter at -1 is not zero, so a won location fails this test; a table without kinds passes
    // it.
    return std::all_of(m_Counts.begin(), m_Counts.end(), [](int32_t count) { return count == 0; });
}

void CollectionCounters::SetAll(int32_t value)
{
    std::fill(m_Counts.begin(), m_Counts.end(), value);
}

int32_t CollectionCounters::Sum() const
{
    // Counters at -1 are added as they stand: three of them sum to -3.
    return std::accumulate(m_Counts.begin(), m_Counts.end(), 0);
}

void CollectionCounters::Write(XmlNode& element) const
{
    for (size_t i = 0; i < m_Kinds.size(); ++i) {
        KavellEngine::WriteIntMember(m_Counts[i], String(m_Kinds[i].member), &element);
    }
}

void CollectionCounters::Read(const XmlNode& element)
{
    for (size_t i = 0; i < m_Kinds.size(); ++i) {
        KavellEngine::ReadIntMember(m_Counts[i], String(m_Kinds[i].member), Member(element, m_Kinds[i].member));
    }
}

} // namespace Petalwick
