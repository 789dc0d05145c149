#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/scene/Instance_Text.h"
#include "game/scenes/Bakery2.h"
#include "game/scenes/Board.h"
#include "game/scenes/FindListLocation.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/ScenePopup.h"
#include "game/shell/SceneInfo.h"
#include "tests/game/scenes/SceneEnd.h"
#include "tests/game/scenes/ScenePlay.h"
#include "tests/game/scenes/plays/ArtGalleryScene3Play.h"
#include "tests/game/scenes/plays/BakeryCrisisListPlay.h"
#include "tests/game/scenes/plays/HighRollerSuiteScene1Play.h"
#include "tests/game/scenes/plays/HotelBakeryScene2Play.h"
#include "tests/game/scenes/plays/LobbyKeysPlay.h"
#include "tests/game/scenes/plays/LocationPlay.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TempFolder.h"

using KavellTest::GameDriver;

// The gallery's list is picked from its popup's listable zones, shown with the number left, and
// done only once the keys behind its door are found too: the key room counts its twenty keys
// and leads back, and the gallery then wins.
TEST(FindListLocationsPlayTest, TheGallerysRandomListWaitsForTheKeyRoomBehindItsDoor)
{
    // The same pick in every run, whatever ran before, so that the screen can be compared.
    KavellEngine::GetThreadRandom().Seed(31);
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    ASSERT_TRUE(KavellTest::StartInLocation(game, 9, "lobby", u"art_gallery_scene_3"));
    const auto* gallery =
        KavellTest::FindLocationPanelAs<const Petalwick::FindListLocation>(game, "art_gallery_scene_3_panel");
    ASSERT_NE(gallery, nullptr);
    ASSERT_EQ(gallery->GetEntries().size(), 5u);
    EXPECT_EQ(game.GetBoard()->GetScene()->m_ItemsToWin, 5u);
    EXPECT_EQ(KavellTest::LocationText(game, "art_gallery_scene_3_panel.count"), "5");
    // The four objects left out of the list cannot be clicked; the listed ones can.
    int disabled = 0;
    for (const char* id : {"gold_key", "love_letter", "red_bag", "blue_bag", "egg", "gift", "heart", "flower", "bracelet"}) {
        disabled += KavellTest::FindLocationZone(game, id)->IsDisabled() ? 1 : 0;
    }
    EXPECT_EQ(disabled, 4);
    const std::string first = gallery->GetEntries()[0]->m_ID.ToUtf8();
    EXPECT_EQ(KavellTest::LocationText(game, "art_gallery_scene_3_panel.list.findList0.text"),
              gallery->GetEntries()[0]->m_Name.ToUtf8());
    ASSERT_TRUE(KavellTest::ClickLocationZone(game, "art_gallery_scene_3_spopup", first));
    EXPECT_EQ(KavellTest::LocationText(game, "art_gallery_scene_3_panel.count"), "4");
    EXPECT_EQ(game.FindMovie("findlist.art_gallery_scene_3_panel.list.findList0")->GetFrame(), 1u);
    game.Step(30);
    KavellTest::MatchGolden(game.Capture(), "findlist_random_list_golden.png");

    ASSERT_TRUE(KavellTest::PlayArtGalleryScene3(game));
    EXPECT_EQ(KavellTest::LocationText(game, "art_gallery_scene_3_panel.count"), "0");
    EXPECT_TRUE(game.GetBoard()->GetScene()->GetEscape()->m_Status == Petalwick::kSceneCompleted);
    ASSERT_TRUE(KavellTest::LeaveWonScene(game));
}

// The key room, played on its own from the gallery's door: its one counter starts at twenty and
// every key lowers it and the scene's number; the last one wins it back into the gallery.
TEST(FindListLocationsPlayTest, TheKeyRoomCountsItsTwentyKeys)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    ASSERT_TRUE(KavellTest::StartInLocation(game, 9, "lobby", u"art_gallery_scene_3"));
    ASSERT_TRUE(KavellTest::ClickLocationZone(game, "art_gallery_scene_3_spopup", "door"));
    ASSERT_TRUE(KavellTest::EnterLocationScene(game, u"lobby_keys"));
    EXPECT_EQ(KavellTest::LocationText(game, "lobby_keys_panel.list.keys.counter_text.text"), "20");
    EXPECT_EQ(game.GetBoard()->GetScene()->m_ItemsToWin, 20u);
    ASSERT_TRUE(KavellTest::ClickLocationZones(game, "lobby_keys_spopup", {"H_4_Key_1", "H_4_Key_2"}));
    EXPECT_EQ(KavellTest::LocationText(game, "lobby_keys_panel.list.keys.counter_text.text"), "18");
    EXPECT_EQ(game.GetBoard()->GetScene()->m_ItemsToWin, 18u);
    ASSERT_TRUE(KavellTest::PlayLobbyKeys(game));
    ASSERT_TRUE(KavellTest::EnterLocationScene(game, u"art_gallery_scene_3"));
    EXPECT_FALSE(KavellTest::LocationWon(game));
}

// The bakery's crisis list ticks each thing and counts each group down; a name too long for its
// row is cut and shows in full beside it while the pointer is over it.
TEST(FindListLocationsPlayTest, TheCrisisListTicksItsThingsAndGroups)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    ASSERT_TRUE(KavellTest::StartInLocation(game, 9, "bakery", u"bakery_crisis_list"));
    EXPECT_EQ(KavellTest::LocationText(game, "bakery_crisis_list_panel.count"), "20");
    const std::string curtain = KavellTest::LocationText(game, "bakery_crisis_list_panel.list.Curtain_piece.text");
    EXPECT_TRUE(curtain.ends_with("...")) << curtain;
    ASSERT_TRUE(KavellTest::ClickLocationZones(game, "bakety_crisis_items_spopup", {"belt", "cream_1", "cream_2"}));
    EXPECT_EQ(KavellTest::LocationText(game, "bakery_crisis_list_panel.count"), "17");
    EXPECT_TRUE(game.Find("findlist.bakery_crisis_list_panel.list.Belt.stick")->GetVisible());
    EXPECT_EQ(KavellTest::LocationText(game, "bakery_crisis_list_panel.list.group_Cream.value"), "1");
    // The cut name's tool tip, under the pointer.
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    game.Find("findlist.bakery_crisis_list_panel.list.Curtain_piece")->GetBounds(left, top, right, bottom);
    game.MoveMouse(static_cast<int>(left + 20), static_cast<int>((top + bottom) / 2));
    game.Step(3);
    const auto* tip = game.Find("findlist.A piece of the stage curtain_listPopup_Curtain_piece");
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->GetVisible());
    game.Step(20);
    KavellTest::MatchGolden(game.Capture(), "findlist_fixed_list_golden.png");
    ASSERT_TRUE(KavellTest::PlayBakeryCrisisList(game));
    EXPECT_EQ(KavellTest::LocationText(game, "bakery_crisis_list_panel.count"), "0");
    EXPECT_EQ(KavellTest::LocationText(game, "bakery_crisis_list_panel.list.group_Cream.value"), "3");
    ASSERT_TRUE(KavellTest::LeaveWonScene(game));
}

// The suite's zones tell its panel what was found through call_event_in_PP: the counters go
// down, the reported zone is no longer a hint's target, and the popup's own rule wins the scene
// once nothing is left.
TEST(FindListLocationsPlayTest, TheSuiteCountsWhatItsZonesReportAndItsRuleWins)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    ASSERT_TRUE(KavellTest::StartInLocation(game, 9, "reception", u"high_roller_suite_scene_1"));
    EXPECT_EQ(game.GetBoard()->GetScene()->m_ItemsToWin, 15u);
    EXPECT_TRUE(KavellTest::FindLocationZone(game, "gift_3")->IsHintable());
    ASSERT_TRUE(KavellTest::ClickLocationZones(game, "high_roller_suite_scene_1_spopup", {"gift_3", "thank_you_card_1"}));
    EXPECT_FALSE(KavellTest::FindLocationZone(game, "gift_3")->IsHintable());
    EXPECT_TRUE(KavellTest::FindLocationZone(game, "gift_4")->IsHintable());
    EXPECT_EQ(KavellTest::LocationText(game, "high_roller_suite_scene_1_panel.list.gifts.counter_text.text"), "9");
    EXPECT_EQ(KavellTest::LocationText(game, "high_roller_suite_scene_1_panel.list.letters.counter_text.text"), "4");
    EXPECT_EQ(game.GetBoard()->GetScene()->m_ItemsToWin, 13u);
    ASSERT_TRUE(KavellTest::PlayHighRollerSuiteScene1(game));
    ASSERT_TRUE(KavellTest::LeaveWonScene(game));
}


// The bakery's differences from the map: seven spots of the first tray complete it and start its
// countdown; the game is left during the countdown and started again, and the popup moves on at
// once to the second tray, a different one of the first five; its seven spots and the baker's
// note win the scene.
TEST(FindListLocationsPlayTest, TheTwoTraysOfDifferencesArePlayedWithASaveDuringTheCountdown)
{
    KavellTest::TempFolder user;
    int firstTray = -1;
    {
        GameDriver game(user.Path());
        ASSERT_TRUE(KavellTest::StartInLocation(game, 10, "bakery", u"hotel_bakery_scene_2"));
        Petalwick::Bakery2* panel = KavellTest::FindDifferencesPanel(game);
        ASSERT_NE(panel, nullptr);
        firstTray = panel->GetCurrentTray();
        EXPECT_GE(firstTray, 0);
        EXPECT_LE(firstTray, 4);
        EXPECT_EQ(KavellTest::LocationText(game, "hotel_bakery_scene_2_panel.list.cakes.counter_text.text"), "2");
        EXPECT_EQ(KavellTest::LocationText(game, "hotel_bakery_scene_2_panel.list.differences.counter_text.text"), "7");
        // Two spots found on the changed picture ring both pictures.
        const std::string tray = "findlist.trays_spopup.tray_" + std::to_string(firstTray);
        ASSERT_TRUE(game.ClickCentre(tray + ".mark_1_2"));
        ASSERT_TRUE(game.ClickCentre(tray + ".mark_4_2"));
        game.Step(10);
        EXPECT_EQ(KavellTest::LocationText(game, "hotel_bakery_scene_2_panel.list.differences.counter_text.text"), "5");
        EXPECT_TRUE(game.Find(tray + ".mark_1_1._check")->GetVisible());
        EXPECT_FALSE(game.Find(tray + ".mark_2_1._check")->GetVisible());
        KavellTest::MatchGolden(game.Capture(), "findlist_differences_golden.png");
        // The rest on the baker's picture completes the tray; its counter shows none left.
        ASSERT_TRUE(KavellTest::SpotTray(game, 1));
        EXPECT_EQ(KavellTest::LocationText(game, "hotel_bakery_scene_2_panel.list.cakes.counter_text.text"), "1");
        EXPECT_EQ(KavellTest::LocationText(game, "hotel_bakery_scene_2_panel.list.differences.counter_text.text"), "0");
        game.Step(60);
        EXPECT_TRUE(panel->NeedsGotoNextFrame());
        game.Close();
    }
    GameDriver game(user.Path());
    ASSERT_TRUE(game.StartOnMap());
    ASSERT_TRUE(KavellTest::EnterLocation(game, "bakery", u"hotel_bakery_scene_2"));
    Petalwick::Bakery2* panel = KavellTest::FindDifferencesPanel(game);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(game.StepUntil([&] { return !panel->NeedsGotoNextFrame(); }, 5));
    EXPECT_EQ(panel->GetTraysLeft(), 1);
    EXPECT_NE(panel->GetCurrentTray(), firstTray);
    EXPECT_LE(panel->GetCurrentTray(), 4);
    ASSERT_TRUE(KavellTest::PlayHotelBakeryScene2(game));
    ASSERT_TRUE(KavellTest::LeaveWonScene(game));
}

// A location's panel stands over the side panel's list with a title of its own; it covers the side
// panel's "Find these" and the rule under it, so that the player reads one title above the list,
// not the side panel's peeking out above the location's. A title is counted as a band of rows, left
// of the scene and above the list's first row, that hold the titles' colour.
TEST(FindListLocationsPlayTest, ALocationsPanelShowsOneTitleAboveItsList)
{
    struct Case {
        int32_t level;
        const char* view;
        const char16_t* scene;
        const char* panel;
    };
    const Case cases[] = {
        {8, "lobby", u"lobby_bags", "lobby_bags_panel"},
        {9, "lobby", u"art_gallery_scene_3", "art_gallery_scene_3_panel"},
        {9, "bakery", u"bakery_crisis_list", "bakery_crisis_list_panel"},
        {10, "lobby", u"lobby_announcements", "lobby_announcements_panel"},
    };
    const auto isTitleInk = [](uint32_t rgb) {
        const auto near = [](uint32_t value, uint32_t target) { return value + 0x30 >= target && value <= target + 0x30; };
        return near((rgb >> 16) & 0xFF, 0x7a) && near((rgb >> 8) & 0xFF, 0x2a) && near(rgb & 0xFF, 0x52);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        KavellTest::TempFolder user;
        GameDriver game(user.Path());
        ASSERT_TRUE(KavellTest::StartPlayer(game, c.level));
        ASSERT_TRUE(KavellTest::EnterLocation(game, c.view, c.scene));
        ASSERT_NE(KavellTest::FindLocationPanel(game, c.panel), nullptr);
        KavellEngine::Instance_Base* list = game.Find(std::string("findlist.") + c.panel + ".list");
        ASSERT_NE(list, nullptr);
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        list->GetBounds(left, top, right, bottom);
        game.MoveMouse(1010, 740);
        game.Step(30);
        const GameDriver::Frame frame = game.Capture();
        int bands = 0;
        bool inBand = false;
        // Below the clock and money box, which ends at 140.
        for (int y = 141; y < static_cast<int>(top); ++y) {
            bool ink = false;
            for (int x = 8; x < 190 && !ink; ++x) {
                ink = isTitleInk(frame.At(x, y));
            }
            bands += ink && !inBand ? 1 : 0;
            inBand = ink;
        }
        EXPECT_EQ(bands, 1);
    }
}
