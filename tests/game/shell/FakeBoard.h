/*
 * Records in public fields some of the calls made on a scene board, for a test to read back, and
 * answers queries with constants or with state the test supplies.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/String.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/Screen.h"
#include "engine/scene/ScreenMgr.h"
#include "game/shell/ISceneBoard.h"
#include "game/shell/InstanceLookup.h"

namespace KavellTest {

// A scene as the shell sees it, counting what the shell asks of it.
class FakeBoard : public Petalwick::ISceneBoard {
public:
    explicit FakeBoard(KavellEngine::Instance_Movie& movie) : m_Movie(movie) {}

    void SetMapScreen(Petalwick::MapScreen*) override {}
    bool SetScene(Petalwick::SceneInfo&, int32_t) override { return true; }
    void Update() override { ++updates; }
    // Keeps one entry a call, so a test sees count and order: closing with true, then false,
    // leaves {true, false}.
    void CloseScene(bool keepState) override { closedKeepingState.push_back(keepState); }
    void DropDraggedItem() override { ++drops; }
    bool IsInPausedState() const override { return heldByDialog; }
    // Holds just the latest value; pausing and then unpausing leaves false.
    void SetPopupsPaused(bool paused) override { popupsPaused = paused; }
    void Pause() override {}
    // Opens the screen as a scene does, through the screen manager.
    KavellEngine::Screen* ShowScreen(const KavellEngine::String& name, bool pause) override
    {
        // Both lists grow before the lookup, so equal indexes describe the same call even when the
        // result is null.
        shownScreens.push_back(name.ToUtf8());
        pausedForScreens.push_back(pause);
        KavellEngine::_ScreenMgr* screens = KavellEngine::_ScreenMgr::Get();
        return screens ? Petalwick::InstanceAs<KavellEngine::Screen>(screens->GetScreenInstance(name)) : nullptr;
    }
    void Resume() override {}
    bool IsWonOrWinning() const override { return false; }
    void OnMessageScreenClosed() override {}
    void OnUsefulClick() override { ++usefulClicks; }
    void ResetIdleTimer() override {}
    void SetGlintTimer(float) override {}
    void UpdateRelaxedMode() override {}
    KavellEngine::Instance_Movie& GetBoardMovie() override { return m_Movie; }

    int updates = 0;
    int drops = 0;
    int usefulClicks = 0;
    // Nothing in the class changes this; a test sets it to choose what IsInPausedState answers.
    bool heldByDialog = false;
    bool popupsPaused = false;
    std::vector<bool> closedKeepingState;
    std::vector<std::string> shownScreens;
    std::vector<bool> pausedForScreens;

private:
    // Borrowed, so the movie must outlive the board.
    KavellEngine::Instance_Movie& m_Movie;
};

} // namespace KavellTest
