#include <gtest/gtest.h>

#include "game/scenes/Board.h"
#include "game/scenes/CounterLocation.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/shell/Game.h"
#include "game/shell/SceneInfo.h"
#include "tests/game/scenes/SceneEnd.h"
#include "tests/game/scenes/ScenePlay.h"
#include "tests/game/scenes/plays/BakeryEggsPlay.h"
#include "tests/game/scenes/plays/BridesRoomScene2Play.h"
#include "tests/game/scenes/plays/LobbyBagsPlay.h"
#include "tests/game/scenes/plays/LocationPlay.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TempFolder.h"

using KavellTest::GameDriver;

// Level 8 from the map: the lobby's bags, the bakery's ingredients and the brides' room, each
// counted by its location's panel and won by it or by its popups' script.
TEST(CounterLocationsPlayTest, LevelEightsCollectionsArePlayedToTheirWins)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    ASSERT_TRUE(KavellTest::StartInLocation(game, 8, "lobby", u"lobby_bags"));
    EXPECT_EQ(KavellTest::LocationText(game, "lobby_bags_panel.counter"), "16");
    EXPECT_EQ(KavellTest::LocationText(game, "lobby_bags_panel.list.orrins.counter_text.text"), "4");
    ASSERT_TRUE(KavellTest::PlayLobbyBags(game));
    EXPECT_EQ(KavellTest::LocationText(game, "lobby_bags_panel.counter"), "0");
    EXPECT_EQ(game.GetBoard()->GetScene()->m_CircleIcon, Petalwick::CounterLocation::kPuzzleIcon);
    ASSERT_TRUE(KavellTest::LeaveWonScene(game));

    ASSERT_TRUE(KavellTest::EnterLocation(game, "bakery", u"bakery_eggs"));
    ASSERT_TRUE(KavellTest::ClickLocationZones(game, "bakery_eggs_spopup", {"H_1_Egg_1", "H_1_Egg_2", "click_letter"}));
    game.Step(30);
    // The first egg is gone from the wall, the third still there, and the panel's card shows
    // below its list (the panel stands at (0, 175) and draws its card 30 above that).
    const KavellTest::SampleImage room("findlist/images/room.png");
    const KavellTest::SampleImage egg("findlist/images/egg.png");
    const KavellTest::SampleImage card("findlist/images/panel.png");
    const GameDriver::Frame frame = game.Capture();
    KavellTest::CheckPixels(frame, {{256, 111, KavellTest::Rgb(room.At(256, 111)), "the first egg's place"},
                                    {456, 111, KavellTest::Rgb(egg.At(16, 21)), "the third egg"},
                                    {100, 555, KavellTest::Rgb(card.At(100, 555 - 175 + 30)), "the panel's card"}});
    KavellTest::MatchGolden(frame, "findlist_counters_golden.png");
    ASSERT_TRUE(KavellTest::PlayBakeryEggs(game));
    ASSERT_TRUE(KavellTest::LeaveWonScene(game));

    ASSERT_TRUE(KavellTest::EnterLocation(game, "reception", u"brides_room_scene_2"));
    ASSERT_TRUE(KavellTest::PlayBridesRoomScene2(game));
    ASSERT_TRUE(KavellTest::LeaveWonScene(game));
}

// The lobby left with five bags returned and started again: the panel shows the counts it saved,
// the returned bags stay gone, and the rest wins the scene.
TEST(CounterLocationsPlayTest, AReloadMidSceneShowsTheCountsOfTheLastVisit)
{
    KavellTest::TempFolder user;
    {
        GameDriver game(user.Path());
        ASSERT_TRUE(KavellTest::StartInLocation(game, 8, "lobby", u"lobby_bags"));
        ASSERT_TRUE(KavellTest::ClickLocationZones(game, "lobby_bags_spopup",
                                                   {"H_1_Orrin_bags_1", "H_1_Orrin_bags_2", "H_1_Orrin_bags_3",
                                                    "H_1_Orrin_bags_4", "H_1_Tamsin_bags_2"}));
        EXPECT_EQ(KavellTest::LocationText(game, "lobby_bags_panel.counter"), "11");
        game.Close();
    }
    GameDriver game(user.Path());
    ASSERT_TRUE(game.StartOnMap());
    ASSERT_TRUE(KavellTest::EnterLocation(game, "lobby", u"lobby_bags"));
    EXPECT_EQ(game.GetBoard()->GetScene()->m_ItemsToWin, 11u);
    EXPECT_EQ(KavellTest::LocationText(game, "lobby_bags_panel.counter"), "11");
    EXPECT_EQ(KavellTest::LocationText(game, "lobby_bags_panel.list.orrins.counter_text.text"), "0");
    EXPECT_EQ(KavellTest::LocationText(game, "lobby_bags_panel.list.tamsins.counter_text.text"), "3");
    EXPECT_EQ(KavellTest::LocationText(game, "lobby_bags_panel.list.yours.counter_text.text"), "4");
    for (const char* zone : {"H_1_Orrin_bags_1", "H_1_Tamsin_bags_2"}) {
        ASSERT_NE(KavellTest::FindLocationZone(game, zone), nullptr) << zone;
        EXPECT_TRUE(KavellTest::FindLocationZone(game, zone)->IsDisabled()) << zone;
    }
    EXPECT_FALSE(KavellTest::FindLocationZone(game, "H_1_Tamsin_bags_1")->IsDisabled());
    ASSERT_TRUE(KavellTest::PlayLobbyBags(game));
    EXPECT_EQ(KavellTest::LocationText(game, "lobby_bags_panel.counter"), "0");
}
