#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/SerialXMLClass.h"
#include "engine/effects/Instance_Effect.h"
#include "game/shell/SceneInfo.h"

namespace Petalwick {

class LocationView;
class MapScreen;

// A place on the map and the scenes that can be played there, one at a time. The map keeps the
// definitions; each profile a copy whose scene states are its progress. A click on a definition's
// view on the map opens its scene, through its letter and a short effect.
class Location : public KavellEngine::SerialXMLClass, public KavellEngine::EffectDeathEventHandler {
public:
    // For profile copies and for reading: no title, view or scenes.
    Location() = default;
    Location(const KavellEngine::String& title, uint32_t number, const KavellEngine::String& viewName);

    bool Write(KavellEngine::XmlNode& element) override;
    // The scenes read are appended and owned by this location.
    bool Read(const KavellEngine::XmlNode& element) override;

    // The location owns the scene from now on.
    SceneInfo* AddScene(std::unique_ptr<SceneInfo> scene);

    // The first scene of exactly that name, or null.
    SceneInfo* FindScene(const KavellEngine::String& name) const;
    // The first scene of that name is completed, and so is its escape scene if it has one.
    bool IsSceneComplete(const KavellEngine::String& name) const;
    // Every scene of that name, and its escape scene, is completed.
    void CompleteScene(const KavellEngine::String& name);
    // The scenes of that name that are not available become available; every other available
    // scene stops being so. Completed scenes and entered escape scenes keep their state.
    void SetActiveScene(const KavellEngine::String& name);
    // The first scene whose escape scene bears the given scene's name, or null.
    SceneInfo* FindParentOfEscape(const SceneInfo& escape) const;
    // The first scene that is available or whose escape scene was entered, or null.
    SceneInfo* GetCurrentScene() const;
    // The current scene of this location in the current profile's copy, or null.
    SceneInfo* GetProfileScene() const;

    // A copy with a copy of every scene.
    std::unique_ptr<Location> Clone() const;

    // The map a definition belongs to; null for profile copies.
    MapScreen* GetMapScreen() const { return m_MapScreen; }
    void SetMapScreen(MapScreen* map) { m_MapScreen = map; }
    // The location's view on the map, once the map has bound it.
    LocationView* GetView() const;
    void SetView(LocationView* view);

    // A click on the location's view while the map runs: the letter of the waiting scene, or
    // the effect after which the scene is entered.
    void OnClick();
    void OnEffectDeath(KavellEngine::Instance_Effect& effect) override;
    // Builds the scene's board from its package and hands the game to it; an escape scene the
    // player left inside is entered instead.
    void EnterScene(SceneInfo& scene);

    KavellEngine::String m_Title;
    uint32_t m_Number = 0;
    KavellEngine::String m_ViewName;
    std::vector<std::unique_ptr<SceneInfo>> m_Scenes;

private:
    MapScreen* m_MapScreen = nullptr;
    KavellEngine::WeakHandle m_View;
    // The scene of the last click, until its effect ends.
    SceneInfo* m_ChosenScene = nullptr;
};

} // namespace Petalwick
