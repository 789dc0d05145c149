/*
 * Turns the XML for locations, scenes and item translations into the shell's objects and brings
 * the stored profiles up to date with them. The Load functions fetch a parsed root from the cache
 * and pass it to the matching Read function, which can also be called with a root directly.
 * ReadLocations adds a location to the map, fills it through ReadScene, which calls itself for a
 * nested escape scene, and then hands the location to AddLocationToProfiles. Reading ends at the
 * first faulty element without rolling back what is already stored, but a location whose number is
 * taken is merely skipped.
 */
#include "game/shell/LocationsReader.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/core/Logger.h"
#include "engine/core/PathUtil.h"
#include "engine/core/ProfileMgr.h"
#include "engine/core/StringUtil.h"
#include "engine/core/XmlCache.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/Locations.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::XmlNode;

namespace {

const String kLocationsFile(u"locations.xml");
const String kTranslationsFile(u"locations_translation.xml");
const String kTrue(u"true");
// Escape scenes inside escape scenes are allowed, but not without end.
constexpr int kMaxEscapeDepth = 8;

// The text is a bare pointer, so it must outlive the table; the string literals used here last for
// the whole run.
struct NamedValue {
    const char16_t* text;
    int32_t value;
};

// Shared by the "icon" and "icon_after_letter" attributes, both of which fall back to 4, the value
// of "lock".
const std::initializer_list<NamedValue> kIcons = {{u"snf", 0},  {u"casino", 1}, {u"crisis", 2}, {u"puzzle", 3},
                                                  {u"lock", 4}, {u"BaI", 5},    {u"letter", 6}};

// The value named by the attribute's exact text; the fallback when it is absent or unknown.
int32_t ReadNamedValue(const XmlNode& element, const char16_t* attribute, std::initializer_list<NamedValue> values,
                       int32_t fallback)
{
    const String* text = element.FindAttribute(attribute);
    if (!text) {
        return fallback;
    }
    // An unknown word is not logged: with kIcons and a fallback of 4, "puzzle" gives 3, while
    // "dice" matches nothing and quietly gives 4.
    for (const NamedValue& named : values) {
        if (*text == named.text) {
            return named.value;
        }
    }
    return fallback;
}

// True only for the exact text "true"; the fallback when the attribute is absent.
bool ReadExactTrue(const XmlNode& element, const char16_t* attribute, bool fallback)
{
    const String* text = element.FindAttribute(attribute);
    // The fallback counts only for an absent attribute. With a fallback of true, a present "1" or
    // "yes" still gives false.
    return text ? *text == kTrue : fallback;
}

// Names that become file or package paths must stay inside the data folders.
bool IsSafePathName(const String& name)
{
    return KavellEngine::IsContainedRelativePath(name.View());
}

// Builds one scene, or logs the fault and returns null. The scene is held by a unique_ptr
// throughout, so an early return discards it with whatever it has gathered. The depth is the
// number of scenes this one is nested in, 0 for a scene directly in a location.
std::unique_ptr<SceneInfo> ReadScene(const XmlNode& element, int depth)
{
    String name;
    String package;
    String numberText;
    if (!element.GetAttribute(name, u"name") || !element.GetAttribute(package, u"package") ||
        !element.GetAttribute(numberText, u"number")) {
        KAVELL_LOG(KavellEngine::kLogError, u"locations.xml: a scene lacks its name, package or number (%s)", name);
        return nullptr;
    }
    // Checked before the scene is built. One refused path fails the scene, and through
    // ReadLocations it ends the whole read.
    if (!IsSafePathName(name) || !IsSafePathName(package)) {
        KAVELL_LOG(KavellEngine::kLogError, u"locations.xml: scene \"%s\" refused, its name or package \"%s\" is no "
                                            u"path inside the data",
                   name, package);
        return nullptr;
    }
    auto scene = std::make_unique<SceneInfo>(name, package, KavellEngine::ParseULong(numberText.View(), 0));
    scene->m_Items = element.GetAttributeUInt(u"items");
    scene->m_Easy = element.GetAttributeUInt(u"easy");
    scene->m_Hard = element.GetAttributeUInt(u"hard");
    scene->m_Normal = element.GetAttributeUInt(u"normal");
    // Both counts are written only when the attribute is there; otherwise they keep what the
    // constructor gave them.
    if (element.FindAttribute(u"items_to_win")) {
        scene->m_ItemsToWin = scene->m_InitialItemsToWin = element.GetAttributeUInt(u"items_to_win");
    }
    // This scene ignores the file's count. With items_to_win="20" both members are 20 at first and
    // then become 0 and 15, so the override has to stay after the attribute is read.
    if (name == u"high_roller_suite_scene_2") {
        scene->m_ItemsToWin = 0;
        scene->m_InitialItemsToWin = 15;
    }
    scene->m_HideInactiveItems = element.GetAttributeBool(u"hideInactiveItems", false);

    std::vector<const XmlNode*> categories;
    element.SelectNodes(u"CATEGORY", categories);
    for (const XmlNode* category : categories) {
        String categoryName;
        // One incomplete category fails the whole scene, not just that category. The count is
        // tested for presence only, not for being a number.
        if (!category->GetAttribute(categoryName, u"name") || !category->FindAttribute(u"count")) {
            KAVELL_LOG(KavellEngine::kLogError, u"locations.xml: a category of scene \"%s\" lacks its name or count",
                       name);
            return nullptr;
        }
        scene->SetCategory(categoryName, category->GetAttributeUInt(u"count"));
    }

    scene->m_OrderMode = ReadNamedValue(element, u"gameMode", {{u"random", 0}, {u"ordered", 1}}, 0);
    scene->m_EncryptMode = ReadNamedValue(element, u"encryptMode", {{u"none", 0}, {u"translate", 1}, {u"jumble", 2}}, 0);
    scene->m_Type = ReadNamedValue(element, u"type", {{u"snf", 0}, {u"puzzle", 1}, {u"BaI", 2}}, 0);
    // The fallback here is 1, unlike the modes around it, so a scene that leaves the attribute out
    // counts as "snf" and only "none" gives 0.
    scene->m_CompleteMessageType = ReadNamedValue(element, u"completeMessageType", {{u"none", 0}, {u"snf", 1}}, 1);
    scene->m_CircleIcon = ReadNamedValue(element, u"icon", kIcons, 4);
    scene->m_WinProgress = ReadNamedValue(element, u"win_progress", {{u"by_all_found", 0}, {u"by_condition", 1}}, 0);
    scene->m_BttnType = ReadNamedValue(element, u"bttnType", {{u"hint", 0}, {u"panic", 1}}, 0);

    String ambient;
    element.GetAttributeOr(ambient, u"ambient", String());
    // The ambient file is optional, so an empty name skips the path check, but a name that fails
    // the check costs the whole scene.
    if (!ambient.IsEmpty() && !IsSafePathName(ambient)) {
        KAVELL_LOG(KavellEngine::kLogError, u"locations.xml: scene \"%s\" refused, its ambient file \"%s\" is no path "
                                            u"inside the data",
                   name, ambient);
        return nullptr;
    }
    scene->SetAmbientFile(ambient);
    scene->m_HintAllow = ReadExactTrue(element, u"hintAllow", false);
    // Dice and coupons are on unless the attribute is present with some other text than "true";
    // the other flags in this group are off until "true" is given.
    scene->m_DicesAllow = ReadExactTrue(element, u"dicesAllow", true);
    scene->m_CouponsAllow = ReadExactTrue(element, u"couponsAllow", true);
    scene->m_HasSNFItemsInPopup = ReadExactTrue(element, u"snfItemsInPopup", false);
    scene->m_TimeOff = ReadExactTrue(element, u"timeOff", false);
    scene->m_NeedToShowLetter = ReadExactTrue(element, u"showLetter", false);
    if (scene->m_NeedToShowLetter) {
        String letter;
        // Only the presence of the icon is required. An unknown icon name passes and becomes 4
        // below. The map screen copies this second icon over m_CircleIcon once the letter is
        // closed.
        if (!element.GetAttribute(letter, u"letter") || !element.FindAttribute(u"icon_after_letter")) {
            KAVELL_LOG(KavellEngine::kLogError, u"locations.xml: scene \"%s\" shows a letter but does not name it "
                                                u"and its icon after the letter",
                       name);
            return nullptr;
        }
        scene->SetLetter(letter);
        scene->m_CircleAfterLetterIcon = ReadNamedValue(element, u"icon_after_letter", kIcons, 4);
    }
    scene->m_MaxInventory = static_cast<int32_t>(element.GetAttributeUInt(u"max_inventory"));

    std::vector<const XmlNode*> escapes;
    element.SelectNodes(u"SCENE_ESCAPE", escapes);
    if (escapes.size() > 1) {
        KAVELL_LOG(KavellEngine::kLogError, u"locations.xml: scene \"%s\" has more than one escape scene", name);
        return nullptr;
    }
    if (!escapes.empty()) {
        // The outermost scene has depth 0, so with a limit of 8 the scenes at depths 0 to 7 may
        // hold an escape and the deepest one allowed sits at depth 8. An escape inside that one
        // fails the whole chain.
        if (depth >= kMaxEscapeDepth) {
            KAVELL_LOG(KavellEngine::kLogError, u"locations.xml: the escape scenes of \"%s\" nest too deep", name);
            return nullptr;
        }
        std::unique_ptr<SceneInfo> escape = ReadScene(*escapes.front(), depth + 1);
        // The fault was logged by the inner call; passing null upwards drops every enclosing scene
        // as well.
        if (!escape) {
            return nullptr;
        }
        scene->SetEscape(std::move(escape));
    }
    return scene;
}

// Every stored profile that keeps its locations gets a copy of a location it lacks, and its copy
// of a location it has gets the scenes added to the data since (found by name), so that a level
// using one can still be completed.
void AddLocationToProfiles(const Location& location, KavellEngine::IProfileMgr* profiles)
{
    if (!profiles) {
        return;
    }
    for (KavellEngine::IProfile* profile : profiles->GetProfiles()) {
        Locations* locations = GetProfileLocations(profile);
        // A profile without locations is left alone here; the map screen later gives it a clone of
        // the full list.
        if (!locations) {
            continue;
        }
        // Locations are matched by number, so a changed title in the data does not produce a
        // second copy.
        Location* copy = locations->FindByNumber(location.m_Number);
        if (!copy) {
            locations->AddLocationClone(location);
            continue;
        }
        for (const std::unique_ptr<SceneInfo>& scene : location.m_Scenes) {
            // A scene the copy already has is left untouched, which keeps the player's state in it
            // but also means that changed data for that scene does not reach the profile.
            if (!copy->FindScene(scene->m_Name)) {
                copy->AddScene(scene->Clone());
            }
        }
    }
}

} // namespace

bool IsCrisisSceneName(const String& sceneName)
{
    return sceneName == u"reception_crisis_scene_1" || sceneName == u"hotel_bakery_wedding_crisis" ||
           sceneName == u"brides_room_wedding_crisis";
}

bool LoadLocationTranslations(LocationTranslations& translations, KavellEngine::XmlCache& cache)
{
    const XmlNode* root = cache.Get(kTranslationsFile);
    if (!root) {
        KAVELL_LOG(KavellEngine::kLogError, u"locations_translation.xml is missing or does not parse");
        return false;
    }
    return ReadLocationTranslations(translations, *root);
}

bool ReadLocationTranslations(LocationTranslations& translations, const XmlNode& root)
{
    std::vector<const XmlNode*> scenes;
    root.SelectNodes(u"SCENE", scenes);
    for (const XmlNode* scene : scenes) {
        String sceneName;
        if (!scene->GetAttribute(sceneName, u"name")) {
            KAVELL_LOG(KavellEngine::kLogError, u"locations_translation.xml: a SCENE has no name");
            return false;
        }
        std::vector<const XmlNode*> items;
        scene->SelectNodes(u"Item", items);
        for (const XmlNode* item : items) {
            String itemName;
            String translation;
            if (!item->GetAttribute(itemName, u"name") || !item->GetAttribute(translation, u"translation")) {
                KAVELL_LOG(KavellEngine::kLogError,
                           u"locations_translation.xml: an item of scene \"%s\" lacks its name or translation",
                           sceneName);
                return false;
            }
            // The scene's entry is created by its first item, so a scene without items gets none.
            // Two SCENE elements with the same name merge, and a repeated item name keeps the last
            // translation.
            translations[sceneName][itemName] = translation;
        }
    }
    return true;
}

bool LoadLocations(Locations& map, KavellEngine::XmlCache& cache, KavellEngine::IProfileMgr* profiles)
{
    const XmlNode* root = cache.Get(kLocationsFile);
    if (!root) {
        KAVELL_LOG(KavellEngine::kLogError, u"locations.xml is missing or does not parse");
        return false;
    }
    return ReadLocations(map, *root, profiles);
}

bool ReadLocations(Locations& map, const XmlNode& root, KavellEngine::IProfileMgr* profiles)
{
    std::vector<const XmlNode*> elements;
    root.SelectNodes(u"LOCATION", elements);
    for (const XmlNode* element : elements) {
        String title;
        String numberText;
        String viewName;
        if (!element->GetAttribute(title, u"title") || !element->GetAttribute(numberText, u"number") ||
            !element->GetAttribute(viewName, u"viewName")) {
            KAVELL_LOG(KavellEngine::kLogError, u"locations.xml: a LOCATION lacks its title, number or view name");
            return false;
        }
        Location* location = map.AddLocation(
            std::make_unique<Location>(title, KavellEngine::ParseULong(numberText.View(), 0), viewName));
        // The first location with a number wins. A later one is skipped with its scenes, and the
        // read can still succeed.
        if (!location) {
            KAVELL_LOG(KavellEngine::kLogError, u"locations.xml: location \"%s\" repeats number %s and is left out",
                       title, numberText);
            continue;
        }
        std::vector<const XmlNode*> scenes;
        element->SelectNodes(u"SCENE", scenes);
        bool scenesRead = true;
        for (const XmlNode* sceneElement : scenes) {
            std::unique_ptr<SceneInfo> scene = ReadScene(*sceneElement, 0);
            if (!scene) {
                // The failure is remembered rather than returned at once, so that the scenes read
                // before the faulty one still reach the profiles.
                scenesRead = false;
                break;
            }
            location->AddScene(std::move(scene));
        }
        // The profiles' copies are made once the scenes are read, so that they hold them too.
        AddLocationToProfiles(*location, profiles);
        if (!scenesRead) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<SceneInfo> ReadSceneDefinition(const XmlNode& scene)
{
    // Starts at depth 0, so an escape element passed in directly gets the full nesting allowance
    // of its own.
    return ReadScene(scene, 0);
}

} // namespace Petalwick
