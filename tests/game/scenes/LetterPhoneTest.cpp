#include <gtest/gtest.h>

#include "engine/scene/Instance_Movie.h"
#include "engine/scene/Screen.h"
#include "engine/scene/ScreenMgr.h"
#include "game/scenes/Board.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/Game.h"
#include "game/shell/Letter.h"
#include "game/shell/MapScreen.h"
#include "game/shell/Phone.h"
#include "tests/game/scenes/ScenePlay.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TempFolder.h"

using KavellEngine::String;
using KavellTest::GameDriver;
using Petalwick::Board;

namespace {

constexpr const char* kLetter = "_dialogs.letter_welcome";
constexpr const char* kPhone = "_dialogs.lobby_phone_popup";

void Press(GameDriver& game, int x, int y, bool down)
{
    game.MoveMouse(x, y);
    game.Windows().LastWindow()->UserButton(0, down);
    game.Pump();
}

} // namespace

// A letter is answered by a click anywhere on it once it has been up a while: a click before
// then does nothing, but a press made before and released after answers it, as its one button
// would.
TEST(LetterTest, ALetterAnswersAPressMadeBeforeItWasReady)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    ASSERT_TRUE(KavellTest::StartPlayer(game));
    ASSERT_TRUE(game.ClickCentre("_dialogs.MapScreen.locations.lobby.bg"));
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen(kLetter); }, 60));
    const auto* letter = dynamic_cast<Petalwick::Letter*>(game.Find(kLetter));
    ASSERT_NE(letter, nullptr);
    EXPECT_FALSE(letter->IsReady());
    // On the paper, away from the button.
    game.Click(300, 200);
    game.Step(2);
    EXPECT_TRUE(game.IsScreenOpen(kLetter));
    EXPECT_EQ(game.MapState(), Petalwick::MapScreen::kRunning);
    Press(game, 300, 200, true);
    ASSERT_TRUE(game.StepUntil([&] { return letter->IsReady(); }, Petalwick::Letter::kStepsBeforeReady + 20));
    Press(game, 320, 210, false);
    EXPECT_EQ(game.MapState(), Petalwick::MapScreen::kEnteringScene);
    EXPECT_TRUE(game.StepUntil([&] { return game.Find(kLetter) == nullptr; }, 60));
    EXPECT_TRUE(game.StepUntil([&] { return game.BoardPlays(); }, 300));
}

class PhoneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(KavellTest::StartPlayer(game));
        ASSERT_TRUE(game.EnterScene("lobby"));
        board = game.GetBoard();
    }

    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
    Board* board = nullptr;
};

// A call of the scene holds the scene while it rings with its caller's face; the first press of
// its button puts the face to rest, the next one goes to the scene, which hangs up and goes on.
// A click beside its buttons never answers it.
TEST_F(PhoneTest, ACallShowsItsCallerAndIsAnsweredThroughItsButton)
{
    board->ShowMessageScreen(String(u"lobby_phone_popup"));
    EXPECT_EQ(board->GetState(), Board::kPaused);
    EXPECT_EQ(board->GetOpenDialogs(), 1);
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen(kPhone); }, 120));
    auto* phone = dynamic_cast<Petalwick::Phone*>(game.Find(kPhone));
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(phone->GetFaceFrame(), 1);
    EXPECT_EQ(game.FindMovie(std::string(kPhone) + ".face")->GetFrame(), 1u);
    game.Step(200);
    game.Click(static_cast<int>(phone->GetX()) + 20, static_cast<int>(phone->GetY()) + 20);
    game.Step(2);
    EXPECT_TRUE(game.IsScreenOpen(kPhone));

    ASSERT_TRUE(game.ClickCentre(std::string(kPhone) + ".lobby_OK_button"));
    EXPECT_EQ(phone->GetFaceFrame(), 0);
    EXPECT_EQ(game.FindMovie(std::string(kPhone) + ".face")->GetFrame(), 0u);
    game.Step(2);
    EXPECT_TRUE(game.IsScreenOpen(kPhone));
    EXPECT_EQ(board->GetState(), Board::kPaused);

    ASSERT_TRUE(game.ClickCentre(std::string(kPhone) + ".lobby_OK_button"));
    EXPECT_TRUE(game.StepUntil([&] { return game.Find(kPhone) == nullptr; }, 60));
    EXPECT_EQ(board->GetOpenDialogs(), 0);
    EXPECT_TRUE(game.BoardPlays());
}

// A call whose screen has no face cannot be taken: it hangs up and the scene goes on. A call
// that comes when no scene runs hangs up at once.
TEST(PhoneWithoutTest, ACallWithoutItsFaceOrItsSceneHangsUp)
{
    KavellTest::TempFolder temp;
    temp.Write("packages/test_phones/libraries.xml", "<libraries><library file=\"phones.xml\"/></libraries>");
    temp.Write("packages/test_phones/phones.xml",
               "<phones><Definition type=\"movie\" name=\"faceless_phone_popup\" length=\"1\" fps=\"30\">"
               "<Instance type=\"library\" instancename=\"lobby_OK_button\" definition=\"ui_button_ok\" depth=\"0\" "
               "create=\"0\" death=\"1\" regx=\"0\" regy=\"0\"><Frame alpha=\"100\" transform=\"1 0 0 1 0 0\"/></Instance>"
               "</Definition></phones>");
    temp.Write("packages/test_phones/libraries_meta.xml",
               "<meta><Definition name=\"faceless_phone_popup\"><Nuggets><MovieClassNugget><MovieClassName>Phone"
               "</MovieClassName></MovieClassNugget></Nuggets></Definition></meta>");
    GameDriver game(temp.Path() / "user", {}, {{"test_phones", temp.Path() / "packages" / "test_phones"}});
    ASSERT_TRUE(KavellTest::StartPlayer(game));
    ASSERT_TRUE(game.GetGame()->LoadLibraryOnce(String(u"test_phones")));
    ASSERT_TRUE(game.GetGame()->LoadLibraryOnce(String(u"lobby")));

    // On the map.
    ASSERT_TRUE(KavellEngine::_ScreenMgr::Get()->GetScreenInstance(String(u"lobby_phone_popup")).IsValid());
    EXPECT_TRUE(game.StepUntil([&] { return game.Find(kPhone) == nullptr; }, 60));

    // In a scene, without a face.
    ASSERT_TRUE(game.EnterScene("lobby"));
    Board* board = game.GetBoard();
    board->ShowMessageScreen(String(u"faceless_phone_popup"));
    EXPECT_EQ(board->GetState(), Board::kPaused);
    ASSERT_NE(game.Find("_dialogs.faceless_phone_popup"), nullptr);
    EXPECT_TRUE(game.StepUntil([&] { return game.Find("_dialogs.faceless_phone_popup") == nullptr; }, 120));
    EXPECT_EQ(board->GetOpenDialogs(), 0);
    EXPECT_TRUE(game.BoardPlays());
}
