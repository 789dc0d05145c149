/*
 * Loses one scene on purpose and checks that the restart puts back what play had changed, both in
 * memory and in the store on disk. The test first moves money, story flags, charms, hints and a
 * neighbouring scene away from their starting state, then lets the level clock run out, answers
 * the dialog and waits for the map. Only then does it compare, through the same profile references
 * it took before the loss, so the restart has to reset those objects in place.
 */
#include <gtest/gtest.h>

#include "game/scenes/Board.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/Game.h"
#include "game/shell/LevelInfo.h"
#include "game/shell/Location.h"
#include "game/shell/Locations.h"
#include "game/shell/MapScreen.h"
#include "game/shell/ProfileInfo.h"
#include "tests/game/scenes/ScenePlay.h"
#include "tests/support/GameDriver.h"
#include "tests/support/StoreView.h"
#include "tests/support/TempFolder.h"

using KavellEngine::String;
using KavellTest::GameDriver;
using Petalwick::Board;

// A lost scene starts its level over: the money the level began with, every scene of the level
// as the level gives it, its time and hints, and the story flags and charms its scenes had
// changed; the store on disk says the same.
TEST(BoardRestartTest, ALostSceneStartsItsLevelOverWithItsStoryFlagsAndCharms)
{
    KavellTest::TempFolder user;
    const std::string fixtures = std::string(KAVELL_TEST_FIXTURES) + "/board/";
    // Fixture files stand in for the two input files, so the scenes and flags checked below come
    // from test data. The temporary folder is declared before the driver and so outlives it.
    GameDriver game(user.Path(), {},
                    {{"input/locations.xml", fixtures + "story_locations.xml"}, {"input/levels.xml", fixtures + "story_levels.xml"}});
    ASSERT_TRUE(KavellTest::StartPlayer(game, 1, 200));
    Petalwick::ProfileInfo& info = *Petalwick::GetCurrentProfileInfo();
    info.m_Credits = 999;
    // Each flag gets the opposite of what is expected after the restart. The third must go from
    // false back to true, so clearing all flags would not pass.
    info.SetTransmitedInfo(String(u"TI_IsKeyForBridesRoomTaken"), true);
    info.SetTransmitedInfo(String(u"TI_IsNumberOfBridesRoomShown"), true);
    info.SetTransmitedInfo(String(u"TI_IsWasInstructionToVisitBridesRoom"), false);
    info.m_CharmsMap[String(u"heart")] = 3;
    Petalwick::Locations& locations = *Petalwick::GetCurrentProfileLocations();
    // This scene belongs to another location than the one that is lost, which shows that the
    // restart reaches beyond the lost scene.
    locations.FindByTitle(String(u"Bakery"))->CompleteScene(String(u"brides_room_scene_2"));
    info.GetCurrentLevelInfo()->m_Hints = 1;

    ASSERT_TRUE(game.EnterScene("lobby"));
    // Less than one play step of about 1/60 s, so the clock runs out almost at once.
    info.GetCurrentLevelInfo()->m_TimeLeft = 0.01f;
    ASSERT_TRUE(game.StepUntil([&] { return game.BoardState() == Board::kLost; }, 10));
    ASSERT_TRUE(game.AnswerScreen("Game_YouLoseDialog"));
    ASSERT_TRUE(game.StepUntil([&] { return game.MapRuns(); }, 120));

    EXPECT_EQ(info.m_Credits, 200);
    EXPECT_FALSE(info.GetTransmitedInfo(String(u"TI_IsKeyForBridesRoomTaken")));
    EXPECT_FALSE(info.GetTransmitedInfo(String(u"TI_IsNumberOfBridesRoomShown")));
    EXPECT_TRUE(info.GetTransmitedInfo(String(u"TI_IsWasInstructionToVisitBridesRoom")));
    EXPECT_TRUE(info.m_CharmsMap.empty());
    EXPECT_EQ(info.GetCurrentLevelInfo()->m_Hints, 3);
    EXPECT_FLOAT_EQ(info.GetCurrentLevelInfo()->m_TimeLeft, 600.0f);
    for (const char* title : {"Lobby", "Bakery", "Souvenirs"}) {
        const Petalwick::SceneInfo* scene = locations.FindByTitle(String::FromAscii(title))->GetCurrentScene();
        ASSERT_NE(scene, nullptr) << title;
        EXPECT_EQ(scene->m_Status, Petalwick::kSceneAvailable) << title;
        EXPECT_TRUE(scene->m_FindList.empty()) << title;
    }
    const auto store = game.ReadStore();
    const KavellTest::StoreView view(store.get());
    EXPECT_EQ(view.RecordMember("Ann", "m_Credits"), "200");
    // The scene was completed above, so a 0 here shows that its reset was written to disk too.
    EXPECT_EQ(view.SceneMember("Ann", "brides_room_scene_2", "m_Status"), "0");
}
