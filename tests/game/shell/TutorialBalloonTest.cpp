#include <gtest/gtest.h>

#include <string>

#include "engine/scene/CheckBox.h"
#include "game/scenes/Board.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/ProfileInfo.h"
#include "game/shell/TutorialBalloon.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TempFolder.h"

using KavellEngine::String;
using KavellEngine::TutorialBalloon;
using KavellTest::GameDriver;
using Petalwick::Board;

namespace {

constexpr const char* kBalloon = "_dialogs.Game_UseHintBalloon";
// On the balloon, beside its words and away from its buttons and its box.
constexpr int kPaperX = 160 + 310;
constexpr int kPaperY = 134 + 90;

class TutorialBalloonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.SeedStore({{.name = "Ann"}}, "Ann");
        ASSERT_TRUE(game.StartOnMap());
        ASSERT_TRUE(game.EnterScene("lobby"));
        board = game.GetBoard();
        info = Petalwick::GetCurrentProfileInfo();
    }

    TutorialBalloon* Open()
    {
        EXPECT_TRUE(board->ShowBalloonAt(String(u"Game_UseHintBalloon"), 160, 134));
        EXPECT_TRUE(game.StepUntil([&] { return game.IsScreenOpen(kBalloon); }, 120));
        return dynamic_cast<TutorialBalloon*>(game.Find(kBalloon));
    }

    void Press(int x, int y, bool down)
    {
        game.MoveMouse(x, y);
        game.Windows().LastWindow()->UserButton(0, down);
        game.Pump();
    }

    bool Closes() { return game.StepUntil([&] { return game.Find(kBalloon) == nullptr; }, 120); }

    KavellEngine::CheckBox* Box() const
    {
        return dynamic_cast<KavellEngine::CheckBox*>(game.Find(std::string(kBalloon) + ".do_not_show.cb"));
    }

    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
    Board* board = nullptr;
    Petalwick::ProfileInfo* info = nullptr;
};

} // namespace

// For its first 100 steps a click on the balloon does nothing; a press made then and released
// once they are over clicks its cross, which closes it and lets the scene go on.
TEST_F(TutorialBalloonTest, AnEarlyPressReleasedLateClicksTheCross)
{
    TutorialBalloon* balloon = Open();
    ASSERT_NE(balloon, nullptr);
    EXPECT_FALSE(balloon->MayClose());
    game.Click(kPaperX, kPaperY);
    game.Step(2);
    EXPECT_TRUE(game.IsScreenOpen(kBalloon));
    EXPECT_EQ(board->GetState(), Board::kPaused);

    Press(kPaperX, kPaperY, true);
    EXPECT_TRUE(balloon->IsPressed());
    ASSERT_TRUE(game.StepUntil([&] { return balloon->MayClose(); }, TutorialBalloon::kStepsBeforeClose + 2));
    EXPECT_TRUE(game.IsScreenOpen(kBalloon));
    Press(kPaperX + 4, kPaperY + 2, false);
    EXPECT_TRUE(Closes());
    EXPECT_TRUE(game.BoardPlays());
}

// The cross closes the balloon at any time.
TEST_F(TutorialBalloonTest, TheCrossClosesItAtOnce)
{
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(game.ClickCentre(std::string(kBalloon) + ".crossButton"));
    EXPECT_TRUE(Closes());
    EXPECT_TRUE(game.BoardPlays());
}

// Ticking the box switches the profile's balloons off at once, before the balloon closes, and a
// click on the box is not a click on the balloon; unticking switches them on again. A balloon
// opened while they are off shows its box ticked.
TEST_F(TutorialBalloonTest, TickingItsBoxTurnsBalloonsOffAtOnce)
{
    TutorialBalloon* balloon = Open();
    ASSERT_NE(balloon, nullptr);
    ASSERT_NE(Box(), nullptr);
    EXPECT_FALSE(Box()->GetChecked());
    game.Step(TutorialBalloon::kStepsBeforeClose + 2);
    ASSERT_TRUE(balloon->MayClose());
    ASSERT_TRUE(game.ClickCentre(std::string(kBalloon) + ".do_not_show.cb"));
    EXPECT_TRUE(Box()->GetChecked());
    EXPECT_FALSE(info->m_TutorialBalloonsEnable);
    game.Step(5);
    EXPECT_TRUE(game.IsScreenOpen(kBalloon));
    ASSERT_TRUE(game.ClickCentre(std::string(kBalloon) + ".do_not_show.cb"));
    EXPECT_TRUE(info->m_TutorialBalloonsEnable);
    ASSERT_TRUE(game.ClickCentre(std::string(kBalloon) + ".do_not_show.cb"));
    EXPECT_FALSE(info->m_TutorialBalloonsEnable);
    ASSERT_TRUE(game.AnswerScreen("Game_UseHintBalloon"));

    // Switched off, a balloon opened all the same says so.
    board->OpenScreen(String(u"Game_UseHintBalloon"), 160, 134, -1, true);
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen(kBalloon); }, 120));
    ASSERT_NE(Box(), nullptr);
    EXPECT_TRUE(Box()->GetChecked());
}

// A balloon whose cross is missing closes only through its other buttons: a late release on it
// does nothing instead of clicking what is not there.
TEST_F(TutorialBalloonTest, ABalloonWithoutItsCrossStaysUntilItsButton)
{
    TutorialBalloon* balloon = Open();
    ASSERT_NE(balloon, nullptr);
    balloon->RemoveChild(game.Find(std::string(kBalloon) + ".crossButton"));
    ASSERT_EQ(game.Find(std::string(kBalloon) + ".crossButton"), nullptr);
    Press(kPaperX, kPaperY, true);
    game.Step(TutorialBalloon::kStepsBeforeClose + 2);
    Press(kPaperX, kPaperY, false);
    game.Step(30);
    EXPECT_TRUE(game.IsScreenOpen(kBalloon));
    ASSERT_TRUE(game.AnswerScreen("Game_UseHintBalloon"));
    EXPECT_TRUE(game.BoardPlays());
}
