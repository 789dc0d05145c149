#include <gtest/gtest.h>

#include "game/scenes/Board.h"
#include "game/scenes/GamePanel.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/Game.h"
#include "game/shell/LevelInfo.h"
#include "game/shell/ProfileInfo.h"
#include "tests/game/scenes/SceneEnd.h"
#include "tests/game/scenes/ScenePlay.h"
#include "tests/support/StoreView.h"
#include "tests/support/TempFolder.h"

using KavellEngine::String;
using KavellTest::GameDriver;
using Petalwick::Board;

namespace {

class BoardCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(KavellTest::StartPlayer(game));
        ASSERT_TRUE(game.EnterScene("lobby"));
        board = game.GetBoard();
    }

    Petalwick::ProfileInfo& Record() { return *Petalwick::GetCurrentProfileInfo(); }
    std::string Money() { return GameDriver::ShownNumber(game.Find("lobby.ISpyPanel.top.money_panel.money")); }

    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
    Board* board = nullptr;
};

} // namespace

// Money and time from the console: numbers in decimal or hexadecimal, money never below 0, and
// a command given no number refused by the console.
TEST_F(BoardCommandsTest, MoneyAndTimeAreAddedButMoneyNeverGoesBelowNothing)
{
    struct Case {
        const char* line;
        int32_t credits;
        float timeAdded;
    };
    const Case cases[] = {
        {"board.addcredits 50", 150, 0.0f},   {"board.addcredits 0x10", 166, 0.0f},
        {"board.addcredits -1000", 0, 0.0f},  {"board.addcredits", 0, 0.0f},
        {"board.addcredits 2500", 2500, 0.0f}, {"board.addtime 30", 2500, 30.0f},
        {"board.addtime 1.5", 2500, 31.5f},   {"board.addtime", 2500, 31.5f},
    };
    const float start = Record().GetCurrentLevelInfo()->m_TimeLeft;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        game.Console(c.line);
        EXPECT_EQ(Record().m_Credits, c.credits);
        EXPECT_FLOAT_EQ(Record().GetCurrentLevelInfo()->m_TimeLeft, start + c.timeAdded);
    }
    game.Step(1);
    EXPECT_EQ(Money(), "  2,500");
}

// The gown's colour steps round its six choices; hints are set to three charges; a scene won
// from the console goes back to the map, after which the commands are gone with the scene.
TEST_F(BoardCommandsTest, TheGownTheHintsAndTheWin)
{
    game.Console("board.changeGown");
    Petalwick::ShopInfo::BuyStatus gown = Record().m_ShopInfo.GetBuyStatus(String(u"Big_Preview_b1"));
    EXPECT_EQ(gown.m_num1, 0);
    EXPECT_EQ(gown.m_num2, 1);
    EXPECT_EQ(gown.m_Limit1, 5);
    EXPECT_EQ(gown.m_Limit2, 6);
    game.Console("board.changeGown");
    EXPECT_EQ(Record().m_ShopInfo.GetBuyStatus(String(u"Big_Preview_b1")).m_num2, 2);

    Record().GetCurrentLevelInfo()->m_Hints = 0;
    game.Console("board.playhint");
    EXPECT_EQ(Record().GetCurrentLevelInfo()->m_Hints, 3);

    game.Console("board.winscene");
    EXPECT_EQ(board->GetState(), Board::kWon);
    EXPECT_EQ(board->GetScene()->m_Status, Petalwick::kSceneCompleted);
    ASSERT_TRUE(KavellTest::LeaveWonScene(game));
    const auto store = game.ReadStore();
    EXPECT_EQ(KavellTest::StoreView(store.get()).SceneMember("Ann", "lobby_scene_1", "m_Status"), "3");
    game.Console("board.addcredits 5");
    EXPECT_EQ(Record().m_Credits, 100);
}

// The console's reshuffle gives every found entry's place to a plain item not on the list yet,
// and the scene wants one more find.
TEST_F(BoardCommandsTest, TheListIsReshuffledForTheFoundEntries)
{
    Petalwick::SceneInfo& scene = *board->GetScene();
    size_t single = 0;
    while (single < scene.m_FindList.size() && scene.m_FindList[single]->m_IsGroup) {
        ++single;
    }
    ASSERT_LT(single, scene.m_FindList.size());
    const String found = scene.m_FindList[single]->m_Name;
    ASSERT_TRUE(KavellTest::FindWanted(game, single).clicked);
    ASSERT_TRUE(scene.m_FindList[single]->m_Found);
    const size_t entries = scene.m_FindList.size();
    const uint32_t toWin = scene.m_ItemsToWin;
    game.Console("board.reconfigurateItemList");
    EXPECT_EQ(scene.m_FindList.size(), entries);
    EXPECT_EQ(scene.m_ItemsToWin, toWin + 1);
    for (const auto& entry : scene.m_FindList) {
        EXPECT_NE(entry->m_Name, found);
        EXPECT_FALSE(entry->m_Found);
    }
    EXPECT_EQ(game.WantedItems().size(), entries);
}
