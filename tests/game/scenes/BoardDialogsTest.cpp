#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/SoundFadeList.h"
#include "engine/scene/Screen.h"
#include "game/scenes/Board.h"
#include "game/scenes/GamePanel.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/LevelInfo.h"
#include "game/shell/PhotoAlbum.h"
#include "game/shell/ProfileInfo.h"
#include "tests/game/scenes/ScenePlay.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TempFolder.h"

using KavellEngine::Screen;
using KavellEngine::String;
using KavellTest::GameDriver;
using Petalwick::Board;

namespace {

class BoardDialogsTest : public ::testing::Test {
protected:
    // With balloons off only the screens that open on every visit or on the player's asking come.
    void Enter(int32_t level = 1, bool relaxed = false, bool balloons = true)
    {
        game.SeedStore({{.name = "Ann", .level = level, .relaxed = relaxed, .tutorialBalloons = balloons}}, "Ann");
        ASSERT_TRUE(game.StartOnMap());
        if (level == 2) {
            ASSERT_TRUE(game.ClickCentre("_dialogs.MapScreen.locations.lobby.bg"));
            ASSERT_TRUE(game.AnswerScreen("Game_EnterOrderedLevelBalloon", 400));
            ASSERT_TRUE(game.StepUntil([&] { return game.BoardPlays(); }, 60));
        } else {
            ASSERT_TRUE(game.EnterScene("lobby"));
        }
        board = game.GetBoard();
        info = Petalwick::GetCurrentProfileInfo();
    }

    Screen* OpenScreenNamed(const std::string& name)
    {
        game.StepUntil([&] { return game.IsScreenOpen("_dialogs." + name); }, 200);
        return dynamic_cast<Screen*>(game.Find("_dialogs." + name));
    }

    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
    Board* board = nullptr;
    Petalwick::ProfileInfo* info = nullptr;
};

} // namespace

// A balloon opens once per profile, only while the scene plays with nothing else of the game
// open, and only with balloons switched on; a refused balloon is not marked seen, so it can come
// later. One the data lacks is never marked and leaves the scene playing.
TEST_F(BoardDialogsTest, ABalloonOpensOnlyWhenNothingStandsInItsWay)
{
    Enter();
    const char16_t* hint = u"Game_UseHintBalloon";
    struct Case {
        const char* what;
        const char16_t* name;
        std::function<void()> before;
        std::function<void()> after;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"the board is paused", hint, [&] { board->Pause(); }, [&] { board->Resume(); }, false},
        {"a game dialog is open", hint,
         [&] {
             board->ShowScreen(String(u"Game_NoTimeForPanicDialog"), false);
             OpenScreenNamed("Game_NoTimeForPanicDialog");
         },
         [&] { ASSERT_TRUE(game.AnswerScreen("Game_NoTimeForPanicDialog")); }, false},
        {"balloons are switched off", hint, [&] { info->m_TutorialBalloonsEnable = false; },
         [&] { info->m_TutorialBalloonsEnable = true; }, false},
        {"the bad-click balloon in a scene whose help is panic", u"Game_SNFSingleBadClickBalloon",
         [&] { board->GetScene()->m_BttnType = 1; }, [&] { board->GetScene()->m_BttnType = 0; }, false},
        {"a balloon the data lacks", u"Game_NoSuchBalloon", [] {}, [] {}, false},
        {"nothing in the way", hint, [] {}, [&] { ASSERT_TRUE(game.AnswerScreen("Game_UseHintBalloon")); }, true},
        {"already seen", hint, [] {}, [] {}, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(game.BoardPlays());
        const bool seenBefore = info->IsTutorialShown(String(row.name));
        row.before();
        EXPECT_EQ(board->ShowBalloonAt(String(row.name), 160, 134), row.shown);
        EXPECT_EQ(info->IsTutorialShown(String(row.name)), seenBefore || row.shown);
        if (row.shown) {
            EXPECT_EQ(board->GetState(), Board::kPaused);
            Screen* balloon = OpenScreenNamed("Game_UseHintBalloon");
            ASSERT_NE(balloon, nullptr);
            EXPECT_EQ(balloon->GetX(), 160.0f);
            EXPECT_EQ(balloon->GetY(), 134.0f);
        }
        row.after();
        game.Step(2);
    }
    EXPECT_TRUE(game.BoardPlays());
}

// A balloon given no whole position opens at (160, 160); a dialog is centred right of the panel.
TEST_F(BoardDialogsTest, BalloonsAndDialogsArePlacedOverTheScene)
{
    Enter();
    board->OpenScreen(String(u"Game_AboutCouponsBalloon"), -1, 300, -1, true);
    const Screen* balloon = OpenScreenNamed("Game_AboutCouponsBalloon");
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->GetX(), 160.0f);
    EXPECT_EQ(balloon->GetY(), 160.0f);
    ASSERT_TRUE(game.AnswerScreen("Game_AboutCouponsBalloon"));

    board->AskPanic();
    const Screen* dialog = OpenScreenNamed("Game_ConfirmPanicDialog");
    ASSERT_NE(dialog, nullptr);
    // The small dialog's picture is 440 x 240.
    EXPECT_EQ(dialog->GetX(), 200.0f + (1024.0f - 200.0f - 440.0f) / 2.0f);
    EXPECT_EQ(dialog->GetY(), (768.0f - 240.0f) / 2.0f);
}

// Pauses may come while the board already waits: the state it returns to stays the first one,
// and one resume brings the scene back; a screen that cannot be made releases only its own pause.
TEST_F(BoardDialogsTest, ANestedPauseKeepsTheFirstReturnState)
{
    Enter();
    board->Pause();
    board->Pause();
    EXPECT_EQ(board->GetState(), Board::kPaused);
    EXPECT_EQ(board->OpenScreen(String(u"Game_NoSuchDialog"), -1, -1, -1, true), nullptr);
    EXPECT_EQ(board->GetState(), Board::kPaused);
    board->Resume();
    EXPECT_EQ(board->GetState(), Board::kPlaying);

    EXPECT_EQ(board->OpenScreen(String(u"Game_NoSuchDialog"), -1, -1, -1, true), nullptr);
    EXPECT_EQ(board->GetState(), Board::kPlaying);
    game.Step(10);
    EXPECT_TRUE(game.BoardPlays());
}

// Panic from the panel of a scene whose help is panic: the dialog asks, its cancel lets the scene
// go on; its OK costs four minutes and wins the scene, whose message then leads to the map.
TEST_F(BoardDialogsTest, PanicAsksAndThenWins)
{
    Enter(2, false, false);
    Petalwick::LevelInfo& level = *info->GetCurrentLevelInfo();
    ASSERT_TRUE(board->GetPanel()->IsPanicButtonEnabled());
    ASSERT_TRUE(game.ClickCentre("lobby.ISpyPanel.panic_bttn"));
    EXPECT_EQ(board->GetState(), Board::kPaused);
    ASSERT_NE(OpenScreenNamed("Game_ConfirmPanicDialog"), nullptr);
    ASSERT_TRUE(game.ClickCentre("_dialogs.Game_ConfirmPanicDialog.cancelButton"));
    ASSERT_TRUE(game.StepUntil([&] { return game.Find("_dialogs.Game_ConfirmPanicDialog") == nullptr; }, 120));
    EXPECT_TRUE(game.BoardPlays());

    ASSERT_TRUE(game.ClickCentre("lobby.ISpyPanel.panic_bttn"));
    const float timeLeft = level.m_TimeLeft;
    const int32_t realTime = level.m_RealTime;
    ASSERT_TRUE(game.AnswerScreen("Game_ConfirmPanicDialog"));
    EXPECT_EQ(board->GetState(), Board::kWon);
    EXPECT_NEAR(level.m_TimeLeft, timeLeft - 240.0f, 0.1f);
    EXPECT_EQ(level.m_RealTime, realTime + 240);
    EXPECT_FALSE(board->GetPanel()->IsPanicButtonEnabled());
    EXPECT_EQ(board->GetScene()->m_Status, Petalwick::kSceneCompleted);

    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.scene_complete_message"); }, 60));
    game.Step(140);
    game.Click(600, 400);
    ASSERT_TRUE(game.StepUntil([&] { return game.MapRuns(); }, 200));
}

// Which dialog the panic button opens: relaxed players lose no time, and a player with four
// minutes or less left is told there is no time for it, which lets the scene go on.
TEST_F(BoardDialogsTest, PanicAsksByTheTimeLeft)
{
    Enter(2, true, false);
    board->AskPanic();
    ASSERT_NE(OpenScreenNamed("Game_ConfirmPanicTimeFreeDialog"), nullptr);
    ASSERT_TRUE(game.ClickCentre("_dialogs.Game_ConfirmPanicTimeFreeDialog.cancelButton"));
    ASSERT_TRUE(game.StepUntil([&] { return game.BoardPlays(); }, 120));

    info->m_Relaxed = false;
    info->GetCurrentLevelInfo()->m_TimeLeft = 240.0f;
    board->AskPanic();
    ASSERT_TRUE(game.AnswerScreen("Game_NoTimeForPanicDialog"));
    EXPECT_TRUE(game.BoardPlays());
    EXPECT_TRUE(board->GetPanel()->IsPanicButtonEnabled());
}

// Doing nothing for 16 seconds in a scene whose help is the hint offers the hint, once; the idle
// help is then off for the visit.
TEST_F(BoardDialogsTest, DoingNothingOffersTheHint)
{
    Enter();
    game.Step(16 * 60 - 10);
    EXPECT_EQ(game.Find("_dialogs.Game_UseHintBalloon"), nullptr);
    ASSERT_TRUE(game.StepUntil([&] { return game.Find("_dialogs.Game_UseHintBalloon") != nullptr; }, 30));
    EXPECT_EQ(board->GetIdleTimer(), -1.0f);
    ASSERT_TRUE(game.AnswerScreen("Game_UseHintBalloon"));
    game.Step(20 * 60);
    EXPECT_EQ(game.Find("_dialogs.Game_UseHintBalloon"), nullptr);
    EXPECT_TRUE(game.BoardPlays());
}

// The album opened over a scene holds it; closing it lets the scene go on when no letter follows,
// and the album's music fades.
TEST_F(BoardDialogsTest, ClosingTheAlbumLetsTheSceneGoOn)
{
    Enter();
    board->ShowScreen(String(Petalwick::PhotoAlbum::kScreenName), true);
    ASSERT_NE(OpenScreenNamed("Album Open_p1"), nullptr);
    EXPECT_EQ(board->GetState(), Board::kPaused);
    game.Step(30);
    ASSERT_TRUE(game.ClickCentre("_dialogs.Album Open_p1.Close_btn"));
    ASSERT_TRUE(game.StepUntil([&] { return game.Find("_dialogs.Album Open_p1") == nullptr; }, 120));
    EXPECT_TRUE(game.BoardPlays());
    EXPECT_EQ(board->GetOpenDialogs(), 0);
}
