#pragma once

#include <cstdint>

namespace KavellEngine {
class Instance_Movie;
class Screen;
class String;
}

namespace Petalwick {

class MapScreen;
class SceneInfo;

// What the game shell asks of the running hidden-object scene. The scene board implements it;
// the shell keeps the current board through this interface, so that it needs nothing of the
// scenes above it.
class ISceneBoard {
public:
    virtual ~ISceneBoard() = default;

    // The class record the board is made by, from the definition named after a scene's package.
    static constexpr char kClassName[] = "Board";
    // How a board was opened: from the map, into the scene's escape scene, or back from it.
    enum EntryMode : int32_t { kFromMap = 0, kIntoEscape = 1, kBackFromEscape = 2 };
    // Seconds between two glints of the scene's popups.
    static constexpr float kGlintSeconds = 8.0f;

    // The map the scene returns to, then the scene the board builds and starts; false when the
    // board cannot play it (the scene is then refused and the map comes back).
    virtual void SetMapScreen(MapScreen* map) = 0;
    virtual bool SetScene(SceneInfo& scene, int32_t entryMode) = 0;

    // One step of the scene while the game is in its scene state.
    virtual void Update() = 0;
    // Ends the scene; with keepState the profile's record of it is left as it is.
    virtual void CloseScene(bool keepState) = 0;
    // Lets go of an inventory item the player is dragging.
    virtual void DropDraggedItem() = 0;
    // Whether the board's own states stand in its paused state (a dialog holds it).
    virtual bool IsInPausedState() const = 0;
    virtual void SetPopupsPaused(bool paused) = 0;
    virtual void Pause() = 0;
    // Back to the state a pause left; nothing unless the board is paused.
    virtual void Resume() = 0;
    // The scene is won, or is about to be: nothing may interrupt it any more.
    virtual bool IsWonOrWinning() const = 0;
    // A board dialog (a letter or a phone call) closed without a button to tell it.
    virtual void OnMessageScreenClosed() = 0;
    // Whether the casino's twenty-one or perfect-match game is open in the scene: leaving the
    // game then lets the board ask first. A board without those games has none open.
    virtual bool IsTwentyOneGameOpen() const { return false; }
    virtual bool IsPerfectMatchGameOpen() const { return false; }
    // Opens a screen of the scene (a dialog, a letter, the album) with the board listening to
    // its buttons; with pause the scene waits until a button lets it go on. Null when the screen
    // cannot be made.
    virtual KavellEngine::Screen* ShowScreen(const KavellEngine::String& name, bool pause) = 0;
    // A correct player action, which holds off the scene's idle help.
    virtual void OnUsefulClick() = 0;
    // An item still to win was found: the idle help waits anew, and so does the popups' glint.
    virtual void ResetIdleTimer() = 0;
    virtual void SetGlintTimer(float seconds) = 0;
    // The scene's panel shows the profile's relaxed mode anew.
    virtual void UpdateRelaxedMode() = 0;
    // The board's movie under the root.
    virtual KavellEngine::Instance_Movie& GetBoardMovie() = 0;
};

} // namespace Petalwick
