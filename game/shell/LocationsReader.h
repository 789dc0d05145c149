#pragma once

#include <map>
#include <memory>

#include "engine/core/String.h"

namespace KavellEngine {
class IProfileMgr;
class XmlCache;
class XmlNode;
}

namespace Petalwick {

class Locations;
class SceneInfo;

// Item name to translated item name.
using ItemTranslations = std::map<KavellEngine::String, KavellEngine::String>;
// Scene name to the translations of its items.
using LocationTranslations = std::map<KavellEngine::String, ItemTranslations>;

// The three crisis scenes, which the map shows with their own sounds, effects and icons.
bool IsCrisisSceneName(const KavellEngine::String& sceneName);

// Reads "locations_translation.xml" through the cache. False when the file is missing or does not
// parse, or at the first element that lacks a required attribute; what was read before stays.
bool LoadLocationTranslations(LocationTranslations& translations, KavellEngine::XmlCache& cache);
bool ReadLocationTranslations(LocationTranslations& translations, const KavellEngine::XmlNode& root);

// Reads "locations.xml" through the cache into the map's locations, and gives every stored
// profile that keeps its locations a copy of each location and scene it lacks. False when the file is
// missing or does not parse, or at the first location or scene that is faulty; what was read
// before stays and nothing after it is read.
bool LoadLocations(Locations& map, KavellEngine::XmlCache& cache, KavellEngine::IProfileMgr* profiles);
bool ReadLocations(Locations& map, const KavellEngine::XmlNode& root, KavellEngine::IProfileMgr* profiles);

// One SCENE (or SCENE_ESCAPE) element; null when it is faulty.
std::unique_ptr<SceneInfo> ReadSceneDefinition(const KavellEngine::XmlNode& scene);

} // namespace Petalwick
