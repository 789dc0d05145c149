/*
 * Reads the game's levels from XML and applies a level's list of location and scene pairs to a set
 * of locations. LoadLevelList gets the parsed file from the cache, ReadLevelList turns each LEVEL
 * element into a LevelDefinition, and FindCurrentLevel picks the one the current profile is on. A
 * definition holds only titles and names, so its methods look up the real locations and scenes at
 * each call. The same definition therefore works on the map's locations as well as on a profile's.
 */
#include "game/shell/LevelList.h"

#include <algorithm>

#include "engine/core/Logger.h"
#include "engine/core/StringUtil.h"
#include "engine/core/XmlCache.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/Locations.h"
#include "game/shell/ProfileInfo.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::XmlNode;

namespace {

const String kLevelsFile(u"levels.xml");

// The scene of the entry in the locations given, or null.
SceneInfo* FindEntryScene(const Locations* locations, const LevelEntry& entry)
{
    const Location* location = locations ? locations->FindByTitle(entry.m_LocationTitle) : nullptr;
    return location ? location->FindScene(entry.m_SceneName) : nullptr;
}

Location* FindEntryLocation(const Locations* locations, const LevelEntry& entry)
{
    return locations ? locations->FindByTitle(entry.m_LocationTitle) : nullptr;
}

// Builds one level, or logs the reason and returns null. Minutes and hints may be left out and
// count as 0, but the number and both names of each entry are required; one bad entry refuses the
// whole level.
std::unique_ptr<LevelDefinition> ReadLevel(const XmlNode& level)
{
    String numberText;
    if (!level.GetAttribute(numberText, u"number")) {
        KAVELL_LOG(KavellEngine::kLogError, u"levels.xml: a LEVEL has no number");
        return nullptr;
    }
    auto definition = std::make_unique<LevelDefinition>();
    definition->m_Number = KavellEngine::ParseLong(numberText.View(), 0);
    String minutes;
    level.GetAttributeOr(minutes, u"minutes", u"0");
    String hints;
    level.GetAttributeOr(hints, u"hints", u"0");
    // The file gives minutes, fractions allowed, and the record keeps seconds: 7.5 becomes 450.
    // The test comes after the conversion to float, so a number too large for a float is refused
    // too.
    const auto seconds = static_cast<float>(KavellEngine::ParseDouble(minutes.View()) * 60.0);
    if (!IsPlayableTime(seconds)) {
        KAVELL_LOG(KavellEngine::kLogError, u"levels.xml: level %d gives %s minutes, which no clock can count",
                   definition->m_Number, minutes);
        return nullptr;
    }
    LevelInfo& info = definition->m_InitialInfo;
    info.m_Number = definition->m_Number;
    // The initial values and the remaining ones start equal; Reset later copies the initial ones
    // back.
    info.m_InitialTime = info.m_TimeLeft = seconds;
    info.m_InitialHints = info.m_Hints = KavellEngine::ParseLong(hints.View(), 0);
    info.m_RealTime = 0;

    std::vector<const XmlNode*> entries;
    level.SelectNodes(u"LEVEL_ENTRY", entries);
    for (const XmlNode* entry : entries) {
        LevelEntry pair;
        if (!entry->GetAttribute(pair.m_LocationTitle, u"locationTitle") ||
            !entry->GetAttribute(pair.m_SceneName, u"sceneName")) {
            KAVELL_LOG(KavellEngine::kLogError, u"levels.xml: an entry of level %d lacks its location or scene",
                       definition->m_Number);
            return nullptr;
        }
        definition->m_Entries.push_back(pair);
    }
    return definition;
}

} // namespace

bool LevelDefinition::UsesLocation(const Location& location) const
{
    return std::any_of(m_Entries.begin(), m_Entries.end(),
                       [&location](const LevelEntry& entry) { return entry.m_LocationTitle == location.m_Title; });
}

bool LevelDefinition::HasAllScenes(const std::vector<String>& sceneNames) const
{
    // With fewer entries than names the answer is no without a search. Otherwise each name needs
    // some entry with that scene, whatever its location: entries A, B and C satisfy the names A
    // and C. Extra entries do no harm, and a name given twice may match the same entry.
    if (m_Entries.size() < sceneNames.size()) {
        return false;
    }
    return std::all_of(sceneNames.begin(), sceneNames.end(), [this](const String& name) {
        return std::any_of(m_Entries.begin(), m_Entries.end(),
                           [&name](const LevelEntry& entry) { return entry.m_SceneName == name; });
    });
}

void LevelDefinition::SetEntryScene(const String& locationTitle, const String& sceneName)
{
    // Only the first entry of the location changes; a location the level does not use changes
    // nothing.
    for (LevelEntry& entry : m_Entries) {
        if (entry.m_LocationTitle == locationTitle) {
            entry.m_SceneName = sceneName;
            return;
        }
    }
}

bool LevelDefinition::IsComplete(const Locations* locations) const
{
    if (!locations) {
        return false;
    }
    // An entry whose location is not found counts as not complete. A level without entries is
    // complete as soon as there are locations to ask.
    return std::all_of(m_Entries.begin(), m_Entries.end(), [locations](const LevelEntry& entry) {
        const Location* location = FindEntryLocation(locations, entry);
        return location && location->IsSceneComplete(entry.m_SceneName);
    });
}

void LevelDefinition::Complete(Locations* locations) const
{
    for (const LevelEntry& entry : m_Entries) {
        // Entries whose location is not found are skipped, and null locations make the whole call
        // do nothing.
        if (Location* location = FindEntryLocation(locations, entry)) {
            location->CompleteScene(entry.m_SceneName);
        }
    }
}

void LevelDefinition::Activate(Locations* locations) const
{
    for (const LevelEntry& entry : m_Entries) {
        if (Location* location = FindEntryLocation(locations, entry)) {
            location->SetActiveScene(entry.m_SceneName);
        }
    }
}

// Puts the scenes of the level back to their definitions: the map's locations are the source and
// the profile's are overwritten. A scene missing on either side is left as it is.
void LevelDefinition::Reset(Locations* profileLocations, const Locations* mapLocations) const
{
    for (const LevelEntry& entry : m_Entries) {
        SceneInfo* scene = FindEntryScene(profileLocations, entry);
        const SceneInfo* definition = FindEntryScene(mapLocations, entry);
        if (scene && definition) {
            scene->CopyFrom(*definition);
        }
    }
    const ProfileInfo* profile = GetCurrentProfileInfo();
    // The record refilled is the one of the current profile's current level, whichever definition
    // this is called on. Its m_RealTime is kept.
    if (LevelInfo* level = profile ? profile->GetCurrentLevelInfo() : nullptr) {
        level->m_TimeLeft = level->m_InitialTime;
        level->m_Hints = level->m_InitialHints;
    }
}

bool LoadLevelList(LevelList& list, KavellEngine::XmlCache& cache)
{
    const XmlNode* root = cache.Get(kLevelsFile);
    if (!root) {
        KAVELL_LOG(KavellEngine::kLogError, u"levels.xml is missing or does not parse");
        return false;
    }
    return ReadLevelList(list, *root);
}

// Appends to the list without emptying it first. At the first bad level it stops with false, and
// the levels read before it stay in the list, so a caller must not take a filled list for success.
bool ReadLevelList(LevelList& list, const XmlNode& root)
{
    std::vector<const XmlNode*> levels;
    root.SelectNodes(u"LEVEL", levels);
    for (const XmlNode* level : levels) {
        std::unique_ptr<LevelDefinition> definition = ReadLevel(*level);
        if (!definition) {
            return false;
        }
        list.m_Levels.push_back(std::move(definition));
    }
    return true;
}

LevelDefinition* FindCurrentLevel(const LevelList& list)
{
    const ProfileInfo* profile = GetCurrentProfileInfo();
    if (!profile) {
        return nullptr;
    }
    // Levels are matched by their number, not by their place in the list, and the first match
    // wins. The list keeps ownership, so the pointer is valid only as long as the list holds that
    // level.
    for (const std::unique_ptr<LevelDefinition>& level : list.m_Levels) {
        if (level->m_Number == profile->m_CurrentLevelNumber) {
            return level.get();
        }
    }
    return nullptr;
}

} // namespace Petalwick
