#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/String.h"

namespace KavellEngine {

class Instance_Base;

// A movie's children by name (names are unique among them): an open-addressed table of name
// hashes beside the children, so that a lookup reads one short run of the table and compares
// the name of a child only when its hash matches. Movies may hold thousands of children, and
// every creation looks its name up.
class ChildNameIndex {
public:
    static size_t Hash(const String& name) { return std::hash<String>()(name); }

    Instance_Base* Find(const String& name) const { return Find(name, Hash(name)); }
    Instance_Base* Find(const String& name, size_t hash) const;
    // The child's name, whose hash is given, must not be in the index yet.
    void Add(Instance_Base* child, size_t hash);
    void Remove(const Instance_Base* child);
    void Clear();

private:
    // An empty slot has neither child nor hash; a removed entry keeps a hash and no child, and
    // lookups run on past it.
    struct Slot {
        size_t hash = 0;
        Instance_Base* child = nullptr;

        bool IsEmpty() const { return !child && hash == 0; }
    };

    // Room for `count` children and as many again; drops the removed entries.
    void Rebuild(size_t count);

    std::vector<Slot> m_Slots;
    size_t m_Count = 0;
    // Slots that lookups run past: children and removed entries.
    size_t m_Used = 0;
};

} // namespace KavellEngine
