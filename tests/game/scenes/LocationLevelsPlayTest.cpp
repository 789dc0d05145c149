#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/Instance_Text.h"
#include "game/scenes/Board.h"
#include "game/scenes/FindListLocation.h"
#include "game/scenes/GamePanel.h"
#include "game/scenes/Gelato1.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/Theater3.h"
#include "game/shell/SceneInfo.h"
#include "tests/game/scenes/SceneEnd.h"
#include "tests/game/scenes/ScenePlay.h"
#include "tests/game/scenes/plays/ArtGalleryScene1Play.h"
#include "tests/game/scenes/plays/ArtGalleryScene2Play.h"
#include "tests/game/scenes/plays/GelatoScene1Play.h"
#include "tests/game/scenes/plays/GelatoScene2Play.h"
#include "tests/game/scenes/plays/LobbyAnnouncementsPlay.h"
#include "tests/game/scenes/plays/LocationPlay.h"
#include "tests/game/scenes/plays/SceneVisit.h"
#include "tests/game/scenes/plays/TamsinsRoomCrisisPlay.h"
#include "tests/game/scenes/plays/TheaterScene3Play.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TempFolder.h"

using KavellTest::GameDriver;

// Level 10's lobby: its twenty notices are pinned up, but the lobby waits for Tamsin's room
// behind its door, whose list always holds her bracelet; back from there the lobby is won.
TEST(LocationLevelsPlayTest, TheLobbysNoticesWaitForTamsinsRoom)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    ASSERT_TRUE(KavellTest::StartInLocation(game, 10, "lobby", u"lobby_announcements"));
    EXPECT_EQ(KavellTest::LocationText(game, "lobby_announcements_panel.list.letters.counter_text.text"), "20");
    ASSERT_TRUE(KavellTest::ClickLocationZones(game, "lobby_announcements_spopup",
                                               KavellTest::NumberedZones("H_1_Announcement_", 20)));
    EXPECT_EQ(KavellTest::LocationText(game, "lobby_announcements_panel.list.letters.counter_text.text"), "0");
    EXPECT_FALSE(KavellTest::LocationWon(game));
    ASSERT_TRUE(KavellTest::ClickLocationZone(game, "lobby_announcements_spopup", "door"));
    ASSERT_TRUE(KavellTest::EnterLocationScene(game, u"tamsins_room_crisis"));
    const auto* room =
        KavellTest::FindLocationPanelAs<const Petalwick::FindListLocation>(game, "tamsins_room_crisis_panel");
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->GetEntries().size(), 4u);
    int bracelets = 0;
    for (const auto& entry : room->GetEntries()) {
        bracelets += entry->m_ID == u"H_1_Lucky_charm_bracelet" ? 1 : 0;
    }
    EXPECT_EQ(bracelets, 1);
    ASSERT_TRUE(KavellTest::PlayTamsinsRoomCrisis(game));
    ASSERT_TRUE(KavellTest::ReturnWon(game, u"lobby_announcements"));
    ASSERT_TRUE(KavellTest::LeaveWonScene(game));
}

// The first parlour: eight flavours into their cups ring the owner's phone; the call's answer
// opens the last two tubs and adds them to the scene's count; the tenth cup wins.
TEST(LocationLevelsPlayTest, TheParloursCallBringsItsLastTwoFlavours)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    ASSERT_TRUE(KavellTest::StartPlayer(game, 10));
    ASSERT_TRUE(KavellTest::EnterLocationPastBalloon(game, "reception", u"gelato_scene_1", "Game_EnterGelatoBalloon"));
    EXPECT_EQ(game.GetBoard()->GetScene()->m_ItemsToWin, 8u);
    EXPECT_FALSE(game.Find("findlist.gelato_scene_1_panel.list.strawberry")->GetVisible());
    EXPECT_TRUE(KavellTest::FindLocationZone(game, "flavor_vanilla_1")->IsDisabled());
    ASSERT_TRUE(KavellTest::ClickLocationZones(game, "flavors_spopup", {"flavor_apple_1", "flavor_pear_1"}));
    EXPECT_EQ(KavellTest::LocationText(game, "gelato_scene_1_panel.list.apple.text"), "Apple");
    EXPECT_TRUE(game.Find("findlist.gelato_scene_1_panel.list.apple.stick")->GetVisible());
    EXPECT_FALSE(game.Find("findlist.gelato_scene_1_panel.list.lemon.stick")->GetVisible());
    game.Step(20);
    KavellTest::MatchGolden(game.Capture(), "findlist_flavour_cups_golden.png");
    // The eighth flavour rings the owner: the call shows its caller.
    ASSERT_TRUE(KavellTest::ClickLocationZones(game, "flavors_spopup",
                                               {"flavor_blueberry_1", "flavor_chocolate_1", "flavor_lemon_1",
                                                "flavor_mango_1", "flavor_orange_1", "flavor_peanut_1"}));
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.getato_phone_popup"); }, 200));
    EXPECT_EQ(game.FindMovie("_dialogs.getato_phone_popup.face")->GetFrame(), 1u);
    // Who calls and what is said each stand whole in their boxes: a line that wraps would be cut.
    for (const char* text : {"caller", "line"}) {
        const auto* shown =
            dynamic_cast<const KavellEngine::Instance_Text*>(game.Find(std::string("_dialogs.getato_phone_popup.face.") + text));
        ASSERT_NE(shown, nullptr) << text;
        uint32_t width = 0;
        uint32_t height = 0;
        shown->GetTextSize(width, height);
        EXPECT_GT(height, 0u) << text;
        EXPECT_LE(height, shown->GetBoxHeight()) << text;
    }
    EXPECT_EQ(game.GetBoard()->GetScene()->m_ItemsToWin, 0u);
    EXPECT_FALSE(KavellTest::LocationWon(game));
    ASSERT_TRUE(KavellTest::PlayGelatoScene1(game));
    const auto* parlour = KavellTest::FindLocationPanelAs<const Petalwick::Gelato1>(game, "gelato_scene_1_panel");
    ASSERT_NE(parlour, nullptr);
    EXPECT_TRUE(parlour->WasAdd());
    EXPECT_EQ(game.GetBoard()->GetScene()->m_InitialItemsToWin, 10u);
    EXPECT_TRUE(game.Find("findlist.gelato_scene_1_panel.list.strawberry")->GetVisible());
    ASSERT_TRUE(KavellTest::LeaveWonScene(game));
}

// The second parlour lists its flavours in Italian until the phrasebook is read, then in English.
TEST(LocationLevelsPlayTest, TheSecondParlourIsTranslatedByItsPhrasebook)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    ASSERT_TRUE(KavellTest::StartPlayer(game, 11));
    ASSERT_TRUE(KavellTest::EnterLocationPastBalloon(game, "bakery", u"gelato_scene_2", "Game_EnterGelatoBalloon"));
    EXPECT_EQ(KavellTest::LocationText(game, "gelato_scene_2_panel.list.cherry.text"), "Amarena");
    EXPECT_FALSE(game.GetBoard()->GetPanel()->IsInteractive());
    ASSERT_TRUE(KavellTest::ClickLocationZone(game, "gelato2_flavors_spopup", "click_to_translate"));
    EXPECT_EQ(KavellTest::LocationText(game, "gelato_scene_2_panel.list.cherry.text"), "Cherry");
    ASSERT_TRUE(KavellTest::PlayGelatoScene2(game));
    ASSERT_TRUE(KavellTest::LeaveWonScene(game));
}

// Level 11's gallery waits for the card room behind its door: its cards count down by suit and
// its letters light their tiles; the card room straightens the painting and leads back.
TEST(LocationLevelsPlayTest, TheGalleryWaitsForItsCardRoom)
{
    KavellEngine::GetThreadRandom().Seed(31);
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    ASSERT_TRUE(KavellTest::StartInLocation(game, 11, "lobby", u"art_gallery_scene_2"));
    ASSERT_TRUE(KavellTest::FindListedZones(game, "art_gallery_scene_2_panel", "art_gallery_scene_2_spopup"));
    EXPECT_FALSE(KavellTest::LocationWon(game));
    ASSERT_TRUE(KavellTest::ClickLocationZone(game, "art_gallery_scene_2_spopup", "door"));
    ASSERT_TRUE(KavellTest::EnterLocationScene(game, u"art_gallery_scene_1"));
    EXPECT_EQ(KavellTest::LocationText(game, "art_gallery_scene_1_panel.count"), "32");
    ASSERT_TRUE(KavellTest::ClickLocationZones(game, "art_gallery_scene_1_spopup", {"card_hearts_1", "letters_3"}));
    EXPECT_EQ(KavellTest::LocationText(game, "art_gallery_scene_1_panel.list.hearts.counter_text.text"), "3");
    EXPECT_EQ(game.FindMovie("findlist.art_gallery_scene_1_panel.list.letters.letters_3_")->GetFrame(), 1u);
    EXPECT_EQ(game.FindMovie("findlist.art_gallery_scene_1_panel.list.letters.letters_4_")->GetFrame(), 0u);
    EXPECT_EQ(KavellTest::LocationText(game, "art_gallery_scene_1_panel.count"), "30");
    ASSERT_TRUE(KavellTest::PlayArtGalleryScene1(game));
    ASSERT_TRUE(KavellTest::ReturnWon(game, u"art_gallery_scene_2"));
    ASSERT_TRUE(KavellTest::LeaveWonScene(game));
}

// The stage's props are ticked on its fixed list; while the first is missing the idle help
// explains the rebuses, afterwards it offers the hint. The stage waits for its wings, whose list
// lets clicks through to its zones, and wins once back.
TEST(LocationLevelsPlayTest, TheStageTicksItsPropsAndWaitsForItsWings)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    game.SeedStore({{.name = "Ann", .level = 11, .tutorialBalloons = true}}, "Ann");
    ASSERT_TRUE(game.StartOnMap());
    ASSERT_TRUE(game.ClickCentre("_dialogs.MapScreen.locations.reception.bg"));
    ASSERT_TRUE(KavellTest::AnswerBalloonAmongTips(game, "Game_EnterTheater3Balloon", 400));
    // Idle long enough for the help.
    ASSERT_TRUE(KavellTest::AnswerBalloonAmongTips(game, "Game_HowToSolveRebusesTheater3Balloon", 60 * 20));
    ASSERT_TRUE(KavellTest::ClickLocationZones(game, "Theater3_spopup", {"prop_tuna_fish", "prop_card"}));
    const auto* stage = KavellTest::FindLocationPanelAs<const Petalwick::Theater3>(game, "theater_scene_3_panel");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->GetItemsToFind(), 4);
    EXPECT_TRUE(game.Find("findlist.theater_scene_3_panel.list.theater3_card.stick")->GetVisible());
    EXPECT_FALSE(game.Find("findlist.theater_scene_3_panel.list.theater3_clock.stick")->GetVisible());
    ASSERT_TRUE(KavellTest::AnswerBalloonAmongTips(game, "Game_UseHintBalloon", 60 * 20));
    ASSERT_TRUE(KavellTest::PlayTheaterScene3(game));
    // The stage came back from its wings on a board of its own.
    stage = KavellTest::FindLocationPanelAs<const Petalwick::Theater3>(game, "theater_scene_3_panel");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->GetItemsToFind(), 0);
    ASSERT_TRUE(KavellTest::LeaveWonScene(game));
}
