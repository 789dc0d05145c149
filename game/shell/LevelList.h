#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/String.h"
#include "game/shell/LevelInfo.h"

namespace KavellEngine {
class XmlCache;
class XmlNode;
}

namespace Petalwick {

class Location;
class Locations;

// One (location, scene) pair of a level.
struct LevelEntry {
    KavellEngine::String m_LocationTitle;
    KavellEngine::String m_SceneName;
};

// A level of "levels.xml": its number, its scenes and the record each profile starts it from.
// The queries and changes work on the locations given: a profile's copy or the map's own.
class LevelDefinition {
public:
    // Some entry names the location's title.
    bool UsesLocation(const Location& location) const;
    // Every name is the scene of some entry; false when the level has fewer entries than names.
    bool HasAllScenes(const std::vector<KavellEngine::String>& sceneNames) const;
    // The first entry of that location gets the scene; nothing when no entry has the location.
    void SetEntryScene(const KavellEngine::String& locationTitle, const KavellEngine::String& sceneName);
    // Every entry's scene is completed; false without locations.
    bool IsComplete(const Locations* locations) const;
    void Complete(Locations* locations) const;
    // In each entry's location the entry's scene becomes the available one.
    void Activate(Locations* locations) const;
    // Every entry's scene of the profile is reset from the map's definition, then the current
    // profile's record of the current level gets its time and hints back.
    void Reset(Locations* profileLocations, const Locations* mapLocations) const;

    int32_t m_Number = 0;
    std::vector<LevelEntry> m_Entries;
    LevelInfo m_InitialInfo;
};

// The levels in the order of "levels.xml".
struct LevelList {
    std::vector<std::unique_ptr<LevelDefinition>> m_Levels;
};

// Appends a definition per LEVEL of "levels.xml" read through the cache. False when the file is
// missing or does not parse, or at the first LEVEL without "number", with minutes that are
// negative or too many to count, or with an entry that lacks one of its attributes; the levels
// read before stay, the faulty one is dropped.
bool LoadLevelList(LevelList& list, KavellEngine::XmlCache& cache);
// The same from a parsed document.
bool ReadLevelList(LevelList& list, const KavellEngine::XmlNode& root);

// The definition of the current profile's level, or null.
LevelDefinition* FindCurrentLevel(const LevelList& list);

} // namespace Petalwick
