#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/IConsoleHandler.h"
#include "engine/scene/Panel.h"
#include "engine/scene/StateMachine.h"
#include "game/shell/LevelList.h"
#include "game/shell/LocationsReader.h"

namespace Petalwick {

class Hud;
class Location;
class Locations;
class SceneInfo;
class aAmbientSoundSystem;

// The map of locations: it owns the static game data read at start (locations, levels, item
// translations), gives stored profiles the records they lack, drives the progress from level to
// level, shows the HUD and the location views, plays the map's ambient sound, holds the letters
// before some scenes and answers the "map." console commands. It is made once, from the
// definition "MapScreen", and then only shown and hidden.
class MapScreen : public KavellEngine::Panel, public KavellEngine::StateMachine, public KavellEngine::IConsoleHandler {
    KAVELL_DECLARE_INSTANCE_CLASS(MapScreen)

    enum MapState : int32_t {
        kBuilt = 0,
        kEntering = 1,
        kReady = 2,
        kRunning = 3,
        kEnteringScene = 4,
    };
    static constexpr int32_t kLastLevel = 32;

    // Reads "locations_translation.xml", "levels.xml" and "locations.xml" and registers the
    // console commands.
    MapScreen();
    ~MapScreen() override;

    void Init(const KavellEngine::String& name) override;
    // One step while the game shows the map: the map's states, then the end of the game.
    virtual void Update();

    // Levels.
    void GoToLevel(int32_t level);
    // To the next level when it is defined; the last defined level is never left.
    void AdvanceLevel();
    // A profile still at level 0 starts level 1.
    void StartNewProfile();
    // After a lost scene the level starts over: the money it began with, its scenes, time and
    // hints as the level gives them, and the story flags and charms its scenes had changed.
    void ResetLevelProgress();
    // The scene of the current level that owns the escape scene, in the current profile.
    SceneInfo* FindSceneInCurrentLevel(const SceneInfo& escape) const;
    bool IsLocationActive(const Location& location) const;
    Locations* GetProfileLocations() const;
    int32_t GetCurrentLevelNumber() const;

    // Gives every stored profile the map's locations and a game record when it lacks them.
    void InitProfiles();
    void ReloadProfiles(bool startLevel);

    // The views of the locations, bound anew to the current profile.
    void BindViews();
    void UpdateLocationViews();
    void RefreshActiveViews();
    void SetHudVisible(bool visible);

    // A tutorial balloon once per profile, while balloons are on.
    void ShowBalloonOnce(const KavellEngine::String& name, int32_t x, int32_t y, int32_t openDelay);
    void ShowScreen(const KavellEngine::String& name);
    // The location whose letter is open; its scene is entered when the letter is closed.
    void SetLocationWaitingForLetter(Location* location) { m_WaitingLocation = location; }

    Locations& GetLocations() { return *m_Locations; }
    const LevelList& GetLevels() const { return m_Levels; }
    const LocationTranslations& GetTranslations() const { return m_Translations; }
    Hud* GetHud() const;

    // IInstanceEventHandler
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    void OnMouseDown(const KavellEngine::WeakHandle& handle, int32_t button) override;
    void OnMouseUp(const KavellEngine::WeakHandle& handle, int32_t button) override;
    // ButtonListener: the letters, dialogs and balloons the map shows.
    void OnButtonClicked(KavellEngine::Button* button) override;
    // "map.winlevel", "map.gotolevel N", "map.changeHoneymoon".
    void OnCommand(const KavellEngine::StringList& args) override;

protected:
    void OnEnterState(int32_t state) override;
    void OnExitState(int32_t state) override;
    void OnUpdateState(int32_t state) override;

private:
    void EnterRunning();
    // The level is complete on the profile's locations: on to the next one.
    void CheckLevelCompletion();
    void UpdateEndOfGame();
    void SetInput(bool on);
    void OnLetterButton(KavellEngine::Button& button);

    std::unique_ptr<Locations> m_Locations;
    LevelList m_Levels;
    LocationTranslations m_Translations;
    KavellEngine::WeakHandle m_Hud;
    std::unique_ptr<aAmbientSoundSystem> m_Ambient;
    Location* m_WaitingLocation = nullptr;
    KavellEngine::WeakHandle m_Fireworks;
    // The HUD's movie shows the end of the game as celebrated, but its frame also follows the
    // pointer over it, so the map keeps its own mark of the celebration.
    bool m_EndCelebrated = false;
    // The map had the press of the release it gets: a scene's end message goes back to the map on
    // a press, and that press's release is no click of the player's on the map.
    bool m_PressedOnMap = false;
};

// The screen of that name from the screen manager, with the map (or nobody) as the listener of
// its buttons and the open delay in steps (-1 none). A balloon is placed at (x, y) unless either
// is -1.
KavellEngine::WeakHandle ShowScreenByName(MapScreen* map, const KavellEngine::String& name, int32_t x, int32_t y,
                                          int32_t openDelay);

} // namespace Petalwick
