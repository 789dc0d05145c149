#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "engine/core/String.h"
#include "engine/scene/IInstanceEventHandler.h"
#include "engine/scene/StateMachine.h"
#include "engine/scene/WidgetListeners.h"

namespace KavellEngine {
class IProfileMgr;
class Instance_Image;
class Instance_Movie;
}

namespace Petalwick {

class ISceneBoard;
class MapScreen;
class MusicMgr;
class SceneInfo;

// The game's top-level object: it owns the profiles and the music, knows the map screen and the
// running scene, and leads from the intro through the choice of a profile to the map and into
// scenes and back. It also holds the global pause and the loading overlay.
class Game : public KavellEngine::StateMachine,
             public KavellEngine::IInstanceEventHandler,
             public KavellEngine::ButtonListener,
             public KavellEngine::Singleton<Game> {
public:
    enum State : int32_t {
        kStart = 0,
        kProfileChoice = 1,
        kIntro = 3,
        kMap = 4,
        kScene = 5,
        kIntroFadeOut = 7,
        kAlbumRebuild = 8,
    };

    static constexpr char16_t kStoreFile[] = u"kvr3.save";
    static constexpr int32_t kStoreVersion = 29;

    // Needs the engine's user interface; loads every stored profile.
    Game();
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // One step: the screens, then the states; an overlay set to run backwards is removed once it
    // has reached its first frame.
    void Update();

    // Puts the loading overlay up and draws a frame at once, before the blocking work that
    // follows; or takes it down.
    virtual void ShowLoading(bool show);
    // The relaxed mode the map gives the next profile record it makes.
    virtual uint8_t GetFlag() const { return m_NewProfileRelaxed; }
    virtual void SetFlag(uint8_t flag) { m_NewProfileRelaxed = flag; }
    // The render device was reset: an open photo album has lost what it drew into its targets,
    // so it is closed and, in a scene, opened again (state 8). A reset while that is under way
    // changes nothing: the album is already being rebuilt.
    virtual void OnDeviceRestored();

    void Pause();
    void Resume();
    bool IsPaused() const { return m_Paused; }

    // Loads a scene package the first time its exact name is asked for. Only a load that worked
    // is remembered: one that failed is tried again the next time, and answers false.
    bool LoadLibraryOnce(const KavellEngine::String& package);
    bool IsLibraryLoaded(const KavellEngine::String& package) const { return m_LoadedPackages.contains(package); }

    // Builds the board of the scene under the root from the definition named after its package
    // (loaded once), hands it the map and starts the scene as the entry mode says; it becomes
    // the current board. False, with a log line and nothing left behind, when the package does
    // not load, its definition is missing or makes no board, or the board refuses the scene.
    bool OpenBoard(SceneInfo& scene, MapScreen* map, int32_t entryMode);
    // A correct action in a puzzle or a mini-game.
    void NotifyGoodAction();
    // Leaves the running scene; unless keepState, back to the map with its music.
    void CloseBoard(bool keepState);
    // After the relaxed setting changed: the scene's panel and the map's clock show it.
    void RefreshRelaxedMode();
    // The opening letter, for a profile at level 1 that has not read it.
    void ShowDossierLetter();
    void OpenMainMenu(bool fromScene);

    KavellEngine::IProfileMgr* GetProfileMgr() const { return m_ProfileMgr.get(); }
    MusicMgr* GetMusicMgr() const { return m_MusicMgr.get(); }
    // Null until the map is first needed, and again after it was removed.
    MapScreen* GetMapScreen() const;
    void SetMapScreen(MapScreen* map);
    // The running scene, or null.
    ISceneBoard* GetBoard() const { return m_Board; }
    void SetBoard(ISceneBoard* board) { m_Board = board; }
    KavellEngine::Instance_Movie* GetLoadingOverlay() const;
    KavellEngine::Instance_Movie* GetPauseOverlay() const;

    // IInstanceEventHandler: Esc and Space pause a scene; a click resumes, or skips the intro.
    void OnKeyDown(const KavellEngine::WeakHandle& handle, uint16_t key) override;
    void OnMouseDown(const KavellEngine::WeakHandle& handle, int32_t button) override;
    // ButtonListener: the opening letter's OK button.
    void OnButtonClicked(KavellEngine::Button* button) override;

protected:
    void OnEnterState(int32_t state) override;
    void OnExitState(int32_t state) override;
    void OnUpdateState(int32_t state) override;

private:
    void EnterIntro();
    void UpdateIntro();
    void EnterMap();
    void EnterIntroFadeOut();
    void UpdateIntroFadeOut();
    void EnterAlbumRebuild();
    void UpdateAlbumRebuild();
    void LeaveAlbumRebuild();
    // The map screen from the screen manager, made (hidden) when there is none yet.
    MapScreen* ObtainMapScreen();
    // The intro's image inside "SplashScreenContainer"; null when it cannot be made.
    KavellEngine::Instance_Image* FindIntroImage();
    // Plays a video in the intro's image, filling the logical screen with it.
    bool StartIntroVideo(const KavellEngine::String& file);
    bool IsIntroVideoPlaying() const;
    void SkipIntro();
    // The root's child of that name made from the definition of that name, or the one there.
    KavellEngine::WeakHandle CreateOverlay(const char16_t* name);
    void RemoveRootChild(const char16_t* name, bool clearHandlers);

    std::map<KavellEngine::String, bool> m_LoadedPackages;
    std::unique_ptr<KavellEngine::IProfileMgr> m_ProfileMgr;
    std::unique_ptr<MusicMgr> m_MusicMgr;
    KavellEngine::WeakHandle m_MapScreen;
    bool m_Paused = false;
    KavellEngine::WeakHandle m_PauseOverlay;
    ISceneBoard* m_Board = nullptr;
    KavellEngine::WeakHandle m_IntroImage;
    KavellEngine::WeakHandle m_FolderAnim;
    bool m_SecondIntroVideo = false;
    KavellEngine::WeakHandle m_LoadingOverlay;
    int32_t m_StepCounter = 0;
    uint8_t m_NewProfileRelaxed = 0;
};

} // namespace Petalwick
