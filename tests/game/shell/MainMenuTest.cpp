#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/Button.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/Screen.h"
#include "engine/scene/UserInterface.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/Game.h"
#include "game/shell/MainMenuDialog.h"
#include "game/shell/ProfileInfo.h"
#include "tests/support/FakeSceneBoard.h"
#include "tests/support/GameDriver.h"
#include "tests/support/StoreView.h"
#include "tests/support/TempFolder.h"

using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellTest::GameDriver;
using KavellTest::StoreView;
using Petalwick::Game;

namespace {

constexpr const char* kMenu = "_dialogs.MainMenuDialog";
constexpr const char* kConfirmQuit = "_dialogs.Menu_ConfirmQuitDialog";

std::string InMenu(const std::string& child)
{
    return std::string(kMenu) + "." + child;
}

// The main menu over the map of a stored player, and over a scene the shell runs as far as it
// can before the scene board stands: a stand-in board in the game's scene state.
class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.SeedStore({{.name = "Ann"}}, "Ann");
        ASSERT_TRUE(game.StartOnMap());
    }
    void TearDown() override
    {
        if (Game* running = game.GetGame(); running && board && running->GetBoard() == board.get()) {
            running->SetBoard(nullptr);
        }
    }

    void OpenFromMap()
    {
        ASSERT_TRUE(game.ClickCentre("_dialogs.MapScreen.hud.mainMenu"));
        ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen(kMenu); }, 60));
    }
    void OpenFromScene()
    {
        auto* movie = dynamic_cast<Instance_Movie*>(KavellEngine::UserInterface::Get()
                                                        ->GetRoot()
                                                        ->CreateEmptyChild(String(u"fake_board"), nullptr)
                                                        .GetAs<KavellEngine::Instance_Base>());
        ASSERT_NE(movie, nullptr);
        board = std::make_unique<KavellTest::FakeSceneBoard>(*movie);
        game.GetGame()->SetBoard(board.get());
        game.GetGame()->ChangeState(Game::kScene);
        game.GetGame()->OpenMainMenu(true);
        ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen(kMenu); }, 60));
    }
    bool Enabled(const std::string& path) const
    {
        const auto* component = dynamic_cast<KavellEngine::Component*>(game.Find(path));
        return component && component->GetEnabled();
    }
    int ScreenX(const std::string& path) const { return static_cast<int>(game.Find(path)->GetX()); }

    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
    std::unique_ptr<KavellTest::FakeSceneBoard> board;
};

} // namespace

// "mainMenu" on the HUD opens the menu in the middle of the display with the players' button;
// each of its buttons opens its dialog over it, and the menu stays open below; Back closes it.
TEST_F(MainMenuTest, FromTheMapTheMenuLeadsToEveryDialog)
{
    OpenFromMap();
    auto* menu = dynamic_cast<Petalwick::MainMenuDialog*>(game.Find(kMenu));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->IsOpenedFromScene());
    EXPECT_TRUE(Enabled(InMenu("switchProfileButton")));
    EXPECT_EQ(ScreenX(kMenu), (1024 - 320) / 2);

    struct Case {
        const char* button;
        const char* dialog;
    };
    for (const Case& c : {Case{"optionsButton", "OptionsDialog"}, Case{"helpbutton", "HelpDialog"},
                          Case{"creditsbutton", "CreditsDialog"}, Case{"highScoresButton", "Menu_HighScoresDialog"},
                          Case{"switchProfileButton", "Menu_ProfileDialog"}, Case{"quitButton", "Menu_ConfirmQuitDialog"}}) {
        SCOPED_TRACE(c.button);
        const std::string dialog = std::string("_dialogs.") + c.dialog;
        ASSERT_TRUE(game.ClickCentre(InMenu(c.button)));
        ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen(dialog); }, 60));
        EXPECT_TRUE(game.IsScreenOpen(kMenu));
        // Every dialog shown from the map is centred on the whole display.
        const auto* shown = dynamic_cast<KavellEngine::Screen*>(game.Find(dialog));
        EXPECT_EQ(ScreenX(dialog), static_cast<int>((1024 - shown->GetScreenWidth()) / 2));
        if (std::string(c.dialog) == "Menu_ProfileDialog") {
            EXPECT_EQ(game.FindMovie(dialog)->GetFrame(), 0u) << "the list of players";
        }
        ASSERT_TRUE(game.ClickCentre(dialog + ".cancelButton"));
        ASSERT_TRUE(game.StepUntil([&] { return !game.Find(dialog); }, 60));
        EXPECT_TRUE(game.IsScreenOpen(kMenu));
    }
    ASSERT_TRUE(game.ClickCentre(InMenu("cancelButton")));
    ASSERT_TRUE(game.StepUntil([&] { return !game.Find(kMenu); }, 60));
    EXPECT_TRUE(game.MapRuns());
}

// Over a scene the menu pauses the board, sits beside the scene's panel and offers no other
// player; its dialogs sit there too, and the options refresh the scene's panel; Back lets the
// board go on.
TEST_F(MainMenuTest, FromASceneThePlayerCannotBeSwitchedAndBackResumesTheBoard)
{
    OpenFromScene();
    EXPECT_FALSE(Enabled(InMenu("switchProfileButton")));
    EXPECT_TRUE(Enabled(InMenu("optionsButton")));
    EXPECT_EQ(board->pauses, 1);
    EXPECT_EQ(ScreenX(kMenu), 200 + (1024 - 200 - 320) / 2);

    ASSERT_TRUE(game.ClickCentre(InMenu("helpbutton")));
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.HelpDialog"); }, 60));
    EXPECT_EQ(ScreenX("_dialogs.HelpDialog"), 200 + (1024 - 200 - 560) / 2);
    ASSERT_TRUE(game.ClickCentre("_dialogs.HelpDialog.cancelButton"));
    ASSERT_TRUE(game.StepUntil([&] { return !game.Find("_dialogs.HelpDialog"); }, 60));
    EXPECT_EQ(board->resumes, 0) << "only the menu's Back resumes the board";

    // The relaxed setting changed in a scene is shown by the scene's panel at once.
    ASSERT_TRUE(game.ClickCentre(InMenu("optionsButton")));
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.OptionsDialog"); }, 60));
    EXPECT_EQ(ScreenX("_dialogs.OptionsDialog"), 200 + (1024 - 200 - 560) / 2);
    ASSERT_TRUE(game.ClickOpaque("_dialogs.OptionsDialog._UI_Relaxed"));
    ASSERT_TRUE(game.ClickCentre("_dialogs.OptionsDialog.okButton"));
    EXPECT_EQ(board->relaxedRefreshes, 1);
    EXPECT_TRUE(Petalwick::GetCurrentProfileInfo()->m_Relaxed);
    ASSERT_TRUE(game.StepUntil([&] { return !game.Find("_dialogs.OptionsDialog"); }, 60));
    EXPECT_EQ(board->resumes, 0);

    ASSERT_TRUE(game.ClickCentre(InMenu("cancelButton")));
    EXPECT_EQ(board->resumes, 1);
    EXPECT_FALSE(board->heldByDialog);
    ASSERT_TRUE(game.StepUntil([&] { return !game.Find(kMenu); }, 60));

    // Opened again from the map, the players' button is there again.
    game.GetGame()->SetBoard(nullptr);
    game.GetGame()->ChangeState(Game::kMap);
    ASSERT_TRUE(game.StepUntil([&] { return game.MapRuns(); }, 60));
    OpenFromMap();
    EXPECT_TRUE(Enabled(InMenu("switchProfileButton")));
}

// Quitting in a scene asks beside the scene's panel; in the middle of the casino's twenty-one or
// perfect-match game the board asks instead, paused, with its own dialog.
TEST_F(MainMenuTest, QuittingFromASceneAsksBesideThePanelOrLetsTheCasinoGameAsk)
{
    OpenFromScene();
    struct Case {
        bool twentyOne;
        bool perfectMatch;
        bool boardAsks;
    };
    for (const Case& c : {Case{true, false, true}, Case{false, true, true}, Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "twenty-one " << c.twentyOne << ", perfect match " << c.perfectMatch);
        board->twentyOneOpen = c.twentyOne;
        board->perfectMatchOpen = c.perfectMatch;
        board->shownScreens.clear();
        const int pauses = board->pauses;
        ASSERT_TRUE(game.ClickCentre(InMenu("quitButton")));
        game.Step(2);
        if (c.boardAsks) {
            EXPECT_EQ(board->shownScreens,
                      (std::vector<std::pair<std::string, bool>>{{"Casino_ExitFromMinigameDialog", true}}));
            EXPECT_EQ(board->pauses, pauses + 1);
            EXPECT_EQ(game.Find(kConfirmQuit), nullptr);
            ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.Casino_ExitFromMinigameDialog"); }, 60));
            ASSERT_TRUE(game.ClickCentre("_dialogs.Casino_ExitFromMinigameDialog.cancelButton"));
            ASSERT_TRUE(game.StepUntil([&] { return !game.Find("_dialogs.Casino_ExitFromMinigameDialog"); }, 60));
        } else {
            EXPECT_TRUE(board->shownScreens.empty());
            ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen(kConfirmQuit); }, 60));
            EXPECT_EQ(ScreenX(kConfirmQuit), 200 + (1024 - 200 - 440) / 2);
        }
    }
}

// Quitting asks first; No keeps the game; Quit tells the open screens, and the menu ends the
// game with the store saved as the player left it.
TEST_F(MainMenuTest, ConfirmingTheQuitSendsQuitGameSavesAndQuits)
{
    OpenFromMap();
    ASSERT_TRUE(game.ClickCentre(InMenu("quitButton")));
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen(kConfirmQuit); }, 60));
    ASSERT_TRUE(game.ClickCentre(std::string(kConfirmQuit) + ".cancelButton"));
    ASSERT_TRUE(game.StepUntil([&] { return !game.Find(kConfirmQuit); }, 60));
    EXPECT_TRUE(game.IsRunning());
    EXPECT_TRUE(game.IsScreenOpen(kMenu));

    Petalwick::GetCurrentProfileInfo()->m_Credits = 4321;
    ASSERT_TRUE(game.ClickCentre(InMenu("quitButton")));
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen(kConfirmQuit); }, 60));
    EXPECT_EQ(StoreView(game.ReadStore().get()).RecordMember("Ann", "m_Credits"), "100");
    ASSERT_TRUE(game.ClickCentre(std::string(kConfirmQuit) + ".okButton"));
    EXPECT_FALSE(game.IsRunning());
    EXPECT_EQ(StoreView(game.ReadStore().get()).RecordMember("Ann", "m_Credits"), "4321");
}

// "Quit Game" is the main menu's to answer: without the menu open the message ends nothing.
TEST_F(MainMenuTest, QuitGameWithoutTheMenuOpenEndsNothing)
{
    KavellEngine::BroadcastScreenMessage("Quit Game");
    game.Step(2);
    EXPECT_TRUE(game.IsRunning());
    OpenFromMap();
    KavellEngine::BroadcastScreenMessage("Quit Game");
    game.Step(2);
    EXPECT_FALSE(game.IsRunning());
}
