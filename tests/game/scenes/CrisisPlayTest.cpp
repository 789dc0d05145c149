#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Instance_Text.h"
#include "game/scenes/BakeryRoomCrisis.h"
#include "game/scenes/Board.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/ScenePopup.h"
#include "tests/game/scenes/ScenePlay.h"
#include "tests/game/scenes/plays/HotelBakeryWeddingCrisisPlay.h"
#include "tests/game/scenes/plays/SceneVisit.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/StoreView.h"
#include "tests/support/TempFolder.h"

using KavellTest::GameDriver;

namespace {

std::string CountShown(GameDriver& game)
{
    const auto* count = dynamic_cast<const KavellEngine::Instance_Text*>(
        game.Find("bakery_crisis.bakery_crisis_panel.count"));
    return count ? count->GetTextString().ToUtf8() : std::string();
}

} // namespace

// The bakery's crisis of level 2, from the map: its balloon answered, its own list counts the
// twenty things the cake and the band need, and once each is found the crisis is won and saved.
TEST(CrisisPlayTest, TheBakerysCrisisIsPlayedFromTheMap)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    ASSERT_TRUE(KavellTest::StartPlayer(game, 2));
    ASSERT_TRUE(KavellTest::EnterSceneFromMap(game, "bakery", "hotel_bakery_wedding_crisis"));
    EXPECT_EQ(CountShown(game), "20");
    ASSERT_TRUE(KavellTest::PlayHotelBakeryWeddingCrisis(game));
    EXPECT_EQ(CountShown(game), "0");
    ASSERT_TRUE(KavellTest::LeaveWonSceneForMap(game));
    const auto store = game.ReadStore();
    EXPECT_EQ(KavellTest::StoreView(store.get()).SceneMember("Ann", "hotel_bakery_wedding_crisis", "m_Status"), "3");
}

// The crisis as a player sees it with the belt and a piece of cream found: its list over the
// side panel ticks the belt and counts the cream down, and the belt's place is empty.
TEST(CrisisPlayTest, TheCrisisWithTwoThingsFound)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    ASSERT_TRUE(KavellTest::StartPlayer(game, 2));
    ASSERT_TRUE(KavellTest::EnterSceneFromMap(game, "bakery", "hotel_bakery_wedding_crisis"));
    ASSERT_TRUE(game.ClickOpaque("bakery_crisis.bakety_crisis_items_spopup.crisis_belt"));
    game.Step(2);
    ASSERT_TRUE(game.ClickOpaque("bakery_crisis.bakety_crisis_items_spopup.crisis_cream_1"));
    game.MoveMouse(1010, 740);
    game.Step(30);
    EXPECT_EQ(CountShown(game), "18");
    const GameDriver::Frame frame = game.Capture();

    const KavellTest::SampleImage room("bakery_crisis/images/crisis_room.png");
    const KavellTest::SampleImage panel("bakery_crisis/images/crisis_panel.png");
    const KavellTest::SampleImage belt("bakery_crisis/images/crisis_belt.png");
    // The crisis's panel stands at (0, 175) with its picture 6 to the right and 30 up; the belt lay at
    // (260, 110) and the ring lies at (800, 300) of the popup, which lies at the origin.
    using KavellTest::Rgb;
    KavellTest::CheckPixels(frame, {
        {600, 60, Rgb(room.At(600, 60)), "the bakery's wall"},
        {6 + 100, 175 - 30 + 440, Rgb(panel.At(100, 440)), "the crisis's panel below its count"},
        {260 + 20, 110 + 12, Rgb(room.At(260 + 20, 110 + 12)), "the belt's place, empty"},
    });
    EXPECT_NE(Rgb(belt.At(20, 12)), Rgb(room.At(280, 122))) << "the belt differs from the wall behind it";
    if (HasFailure()) {
        return;
    }
    KavellTest::MatchGolden(frame, "crisis_golden.png");
}
