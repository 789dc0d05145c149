/*
 * Finds children by probing a table from the slot that the low bits of the name's hash select,
 * moving on one slot at a time and wrapping at the end. Removal leaves a mark so that later
 * entries of the run stay reachable, and Add rebuilds the table before children and marks fill it
 * too far.
 */
#include "engine/scene/ChildNameIndex.h"

#include <algorithm>
#include <bit>

#include "engine/scene/Instance_Base.h"

namespace KavellEngine {

namespace {

// Sizes are powers of two, so that size - 1 works as a mask.
constexpr size_t kFirstSize = 16;
// Any value but 0 would do: it keeps IsEmpty false for a removed entry.
constexpr size_t kRemovedMark = 1;

} // namespace

Instance_Base* ChildNameIndex::Find(const String& name, size_t hash) const
{
    if (m_Slots.empty()) {
        return nullptr;
    }
    // At most three quarters of the slots are used, so every run ends at an empty slot.
    const size_t mask = m_Slots.size() - 1;
    for (size_t index = hash & mask;; index = (index + 1) & mask) {
        const Slot& slot = m_Slots[index];
        if (slot.IsEmpty()) {
            return nullptr;
        }
        if (slot.child && slot.hash == hash && slot.child->GetName() == name) {
            return slot.child;
        }
    }
}

void ChildNameIndex::Add(Instance_Base* child, size_t hash)
{
    // With 16 slots the 12th entry still fits (48 > 48 is false) and the 13th rebuilds. An empty
    // table rebuilds too, which creates its first slots.
    if ((m_Used + 1) * 4 > m_Slots.size() * 3) {
        Rebuild(m_Count + 1);
    }
    const size_t mask = m_Slots.size() - 1;
    size_t index = hash & mask;
    while (m_Slots[index].child) {
        index = (index + 1) & mask;
    }
    Slot& slot = m_Slots[index];
    // A reused removed slot is already counted in m_Used.
    if (slot.IsEmpty()) {
        ++m_Used;
    }
    slot = {hash, child};
    ++m_Count;
}

void ChildNameIndex::Remove(const Instance_Base* child)
{
    if (m_Slots.empty()) {
        return;
    }
    const size_t mask = m_Slots.size() - 1;
    // The child must still bear the name it was added under, or the search starts at the wrong
    // slot.
    for (size_t index = Hash(child->GetName()) & mask;; index = (index + 1) & mask) {
        Slot& slot = m_Slots[index];
        if (slot.IsEmpty()) {
            return;
        }
        if (slot.child == child) {
            slot = {kRemovedMark, nullptr};
            --m_Count;
            return;
        }
    }
}

void ChildNameIndex::Clear()
{
    m_Slots.clear();
    m_Count = 0;
    m_Used = 0;
}

void ChildNameIndex::Rebuild(size_t count)
{
    std::vector<Slot> old = std::move(m_Slots);
    // 13 children get 32 slots. The table is at most half full afterwards, so the Add calls below
    // don't rebuild again.
    m_Slots.assign(std::max(kFirstSize, std::bit_ceil(count * 2)), Slot());
    m_Count = 0;
    m_Used = 0;
    for (const Slot& slot : old) {
        if (slot.child) {
            Add(slot.child, slot.hash);
        }
    }
}

} // namespace KavellEngine
