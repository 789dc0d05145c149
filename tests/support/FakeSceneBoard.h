/*
 * Answers the ISceneBoard interface without a scene: calls a test wants to see go into public
 * counters and lists, and several queries are answered from public flags the test may set
 * beforehand. Pause and Resume change the same flag that IsInPausedState reports, so the shell
 * sees the effect of its own calls. The movie is held by reference and must outlive the board.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/String.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/Screen.h"
#include "engine/scene/ScreenMgr.h"
#include "game/shell/ISceneBoard.h"

namespace KavellTest {

// A running scene as the game shell sees it, for the shell's play-throughs before the scene
// board stands: it counts what the shell asks of it and answers as the test sets it to.
class FakeSceneBoard : public Petalwick::ISceneBoard {
public:
    explicit FakeSceneBoard(KavellEngine::Instance_Movie& movie) : m_Movie(movie) {}

    void SetMapScreen(Petalwick::MapScreen*) override {}
    bool SetScene(Petalwick::SceneInfo&, int32_t) override { return true; }
    void Update() override { ++updates; }
    void CloseScene(bool keepState) override { closedKeepingState.push_back(keepState); }
    void DropDraggedItem() override { ++drops; }
    bool IsInPausedState() const override { return heldByDialog; }
    void SetPopupsPaused(bool paused) override { popupsPaused = paused; }
    // The hold is a flag and not a depth: two calls to Pause and one to Resume leave pauses at 2,
    // resumes at 1 and heldByDialog false.
    void Pause() override
    {
        ++pauses;
        heldByDialog = true;
    }
    void Resume() override
    {
        ++resumes;
        heldByDialog = false;
    }
    bool IsWonOrWinning() const override { return false; }
    void OnMessageScreenClosed() override {}
    bool IsTwentyOneGameOpen() const override { return twentyOneOpen; }
    bool IsPerfectMatchGameOpen() const override { return perfectMatchOpen; }
    // The request is recorded first, so it is kept even when null is returned: without a screen
    // manager, or when the instance of that name is not a Screen. A pausing request goes through
    // Pause and so raises pauses too.
    KavellEngine::Screen* ShowScreen(const KavellEngine::String& name, bool pause) override
    {
        shownScreens.emplace_back(name.ToUtf8(), pause);
        if (pause) {
            Pause();
        }
        KavellEngine::_ScreenMgr* screens = KavellEngine::_ScreenMgr::Get();
        return screens ? dynamic_cast<KavellEngine::Screen*>(
                             screens->GetScreenInstance(name).GetAs<KavellEngine::Instance_Base>())
                       : nullptr;
    }
    void OnUsefulClick() override { ++usefulClicks; }
    void ResetIdleTimer() override {}
    void SetGlintTimer(float) override {}
    void UpdateRelaxedMode() override { ++relaxedRefreshes; }
    KavellEngine::Instance_Movie& GetBoardMovie() override { return m_Movie; }

    int updates = 0;
    int drops = 0;
    int usefulClicks = 0;
    int pauses = 0;
    int resumes = 0;
    int relaxedRefreshes = 0;
    bool heldByDialog = false;
    bool popupsPaused = false;
    bool twentyOneOpen = false;
    bool perfectMatchOpen = false;
    std::vector<bool> closedKeepingState;
    // The screens shown through the board, with their pause flag.
    std::vector<std::pair<std::string, bool>> shownScreens;

private:
    KavellEngine::Instance_Movie& m_Movie;
};

} // namespace KavellTest
