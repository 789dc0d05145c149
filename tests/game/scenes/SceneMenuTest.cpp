#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Instance_Movie.h"
#include "game/scenes/Board.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/LevelInfo.h"
#include "game/shell/ProfileInfo.h"
#include "tests/support/GameDriver.h"
#include "tests/support/StoreView.h"
#include "tests/support/TempFolder.h"

using KavellTest::GameDriver;
using Petalwick::Board;

namespace {

constexpr const char* kMenu = "_dialogs.MainMenuDialog";

// The main menu opened with the scene panel's menu button in the lobby's scene.
class SceneMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.SeedStore({{.name = "Ann"}}, "Ann");
        ASSERT_TRUE(game.StartOnMap());
        ASSERT_TRUE(game.EnterScene("lobby"));
        ASSERT_TRUE(game.StepUntil([&] { return game.GetBoard()->IsInputReady(); }, 30));
    }

    void OpenMenu()
    {
        KavellEngine::Instance_Base* button =
            game.GetBoard()->FindDescendant(KavellEngine::String(u"main_menu_bttn")).GetAs<KavellEngine::Instance_Base>();
        ASSERT_NE(button, nullptr);
        float left = 0, top = 0, right = 0, bottom = 0;
        button->GetBounds(left, top, right, bottom);
        game.Click(static_cast<int>((left + right) / 2), static_cast<int>((top + bottom) / 2));
        ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen(kMenu); }, 60));
    }
    bool Enabled(const std::string& path) const
    {
        const auto* component = dynamic_cast<KavellEngine::Component*>(game.Find(path));
        return component && component->GetEnabled();
    }
    float TimeLeft() const { return Petalwick::GetCurrentProfileInfo()->GetCurrentLevelInfo()->m_TimeLeft; }

    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
};

} // namespace

// Over a scene the menu holds the board in its pause, so the clock stands, sits beside the
// scene's panel and offers no other player; Back lets the scene play on from where it was.
TEST_F(SceneMenuTest, TheMenuHoldsTheSceneUntilBack)
{
    OpenMenu();
    EXPECT_EQ(game.BoardState(), Board::kPaused);
    EXPECT_FALSE(Enabled(std::string(kMenu) + ".switchProfileButton"));
    EXPECT_EQ(static_cast<int>(game.Find(kMenu)->GetX()), 200 + (1024 - 200 - 320) / 2);
    const float held = TimeLeft();
    game.Step(60);
    EXPECT_FLOAT_EQ(TimeLeft(), held);
    EXPECT_EQ(game.BoardState(), Board::kPaused);

    ASSERT_TRUE(game.ClickCentre(std::string(kMenu) + ".cancelButton"));
    EXPECT_EQ(game.BoardState(), Board::kPlaying);
    game.Step(60);
    EXPECT_LT(TimeLeft(), held);
}

// Quitting in the middle of a scene asks beside the scene's panel, then ends the game with the
// store saved.
TEST_F(SceneMenuTest, QuittingFromASceneAsksAndSaves)
{
    OpenMenu();
    ASSERT_TRUE(game.ClickCentre(std::string(kMenu) + ".quitButton"));
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.Menu_ConfirmQuitDialog"); }, 60));
    EXPECT_EQ(static_cast<int>(game.Find("_dialogs.Menu_ConfirmQuitDialog")->GetX()), 200 + (1024 - 200 - 440) / 2);
    Petalwick::GetCurrentProfileInfo()->m_Credits = 777;
    ASSERT_TRUE(game.ClickCentre("_dialogs.Menu_ConfirmQuitDialog.okButton"));
    EXPECT_FALSE(game.IsRunning());
    EXPECT_EQ(KavellTest::StoreView(game.ReadStore().get()).RecordMember("Ann", "m_Credits"), "777");
}
