#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Instance_Movie.h"
#include "engine/scene/ScreenMgr.h"
#include "game/scenes/Board.h"
#include "game/scenes/SceneCompleteMessage.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/ProfileInfo.h"
#include "game/shell/SceneInfo.h"
#include "tests/game/scenes/ScenePlay.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TempFolder.h"

using KavellEngine::String;
using KavellTest::GameDriver;
using Petalwick::Board;
using Petalwick::SceneCompleteMessage;

namespace {

constexpr const char* kMessage = "_dialogs.scene_complete_message";

} // namespace

// Finding the last item wins the scene and its message comes up over the room, labelled for the
// scene, with hearts rising; it takes no click for a little over two seconds, then a click leads
// back to the map, and a second click does nothing more.
TEST(SceneCompleteMessageTest, AClickAfterTheDelayReturnsToTheMap)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    game.SeedStore({{.name = "Ann", .tutorialBalloons = false}}, "Ann");
    ASSERT_TRUE(game.StartOnMap());
    ASSERT_TRUE(game.EnterScene("lobby"));
    Board* board = game.GetBoard();
    ASSERT_TRUE(KavellTest::FindEverything(game));
    // The win comes once the last find has played its animation.
    ASSERT_TRUE(game.StepUntil([&] { return board->GetState() == Board::kWon; }, 200));
    auto* message = dynamic_cast<SceneCompleteMessage*>(game.Find(kMessage));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetListener(), board);
    EXPECT_EQ(message->GetX(), 0.0f);
    EXPECT_EQ(message->GetY(), 0.0f);
    const KavellEngine::Instance_Movie* label = game.FindMovie(std::string(kMessage) + ".label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetFrame(), 0u);
    EXPECT_NE(game.Find(std::string(kMessage) + ".label.lobby_scene_1"), nullptr);
    EXPECT_TRUE(KavellTest::HasChildNamedLike(*message, "kvr3_hearts_end_lvl_1"));

    const int opened = message->GetFrameCount();
    game.Step(60 - opened);
    game.Click(600, 400);
    game.Step(2);
    EXPECT_EQ(game.GetBoard(), board);
    EXPECT_GT(message->GetFrameCount(), 0);
    game.Step(138 - message->GetFrameCount());
    game.Click(600, 400);
    EXPECT_EQ(message->GetFrameCount(), -1);
    game.Click(600, 400);
    ASSERT_TRUE(game.StepUntil([&] { return game.MapRuns(); }, 200));
    EXPECT_EQ(game.GetBoard(), nullptr);
    EXPECT_TRUE(game.StepUntil([&] { return game.Find(kMessage) == nullptr; }, 60));
}

// The other scene of the first level shows its own label.
TEST(SceneCompleteMessageTest, EachSceneShowsItsOwnLabel)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    game.SeedStore({{.name = "Ann", .tutorialBalloons = false}}, "Ann");
    ASSERT_TRUE(game.StartOnMap());
    ASSERT_TRUE(game.ClickCentre("_dialogs.MapScreen.locations.bakery.bg"));
    ASSERT_TRUE(game.AnswerScreen("Game_EnterJumbledLevelBalloon", 400));
    ASSERT_TRUE(game.StepUntil([&] { return game.BoardPlays(); }, 60));
    game.Console("board.winscene");
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen(kMessage); }, 60));
    EXPECT_NE(game.Find(std::string(kMessage) + ".label.bakery_scene_1"), nullptr);
    EXPECT_EQ(game.Find(std::string(kMessage) + ".label.lobby_scene_1"), nullptr);
}

// Without a scene the message has nothing to say and closes itself.
TEST(SceneCompleteMessageTest, WithoutASceneItClosesAtOnce)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    game.SeedStore({{.name = "Ann"}}, "Ann");
    ASSERT_TRUE(game.StartOnMap());
    ASSERT_TRUE(KavellEngine::_ScreenMgr::Get()->GetScreenInstance(String(SceneCompleteMessage::kScreenName)).IsValid());
    EXPECT_TRUE(game.StepUntil([&] { return game.Find(kMessage) == nullptr; }, 60));
    EXPECT_TRUE(game.MapRuns());
}

// The label is the scene's name, but for the picture a scene finishes: the seventh charm of the
// bracelet and the reception's day after the cake.
TEST(SceneCompleteMessageTest, TheLabelNamesTheSceneOrWhatItFinishes)
{
    struct Case {
        const char16_t* scene;
        size_t charms;
        const char16_t* label;
    };
    const std::vector<Case> cases = {
        {u"lobby_scene_1", 7, u"lobby_scene_1"},
        {u"jeweler_scene_charm", 7, u"reception_crisis_scene_1"},
        {u"jeweler_scene_charm", 6, u"jeweler_scene_charm"},
        {u"jeweler_scene_charm", 8, u"jeweler_scene_charm"},
        {u"reception_site_scene_26", 0, u"reception_site_scene_24"},
        {u"reception_site_scene_24", 0, u"reception_site_scene_24"},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(Petalwick::CompleteMessageLabel(String(row.scene), row.charms), row.label)
            << String(row.scene).ToUtf8() << " with " << row.charms << " charms";
    }
}

// A scene whose data asks for no end-of-scene message ("none"), and whose panel has no map
// button, goes back to the map by itself once it is won, and the map then offers the next level.
// The storeroom stands in for such a scene here.
TEST(SceneCompleteMessageTest, AWonSceneWithoutAMessageReturnsToTheMap)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    game.SeedStore({{.name = "Ann", .level = 4, .tutorialBalloons = false}}, "Ann");
    ASSERT_TRUE(game.StartOnMap());
    ASSERT_TRUE(game.EnterScene("lobby"));
    Board* board = game.GetBoard();
    ASSERT_EQ(board->GetScene()->m_Name, u"lobby_storeroom_1");
    board->GetScene()->m_CompleteMessageType = 0;
    game.Console("board.winscene");
    ASSERT_TRUE(game.StepUntil([&] { return game.MapRuns(); }, 200));
    EXPECT_EQ(game.GetBoard(), nullptr);
    EXPECT_EQ(game.Find(kMessage), nullptr);
    EXPECT_TRUE(game.StepUntil([&] { return Petalwick::GetCurrentProfileInfo()->m_CurrentLevelNumber == 5; }, 300));
}
