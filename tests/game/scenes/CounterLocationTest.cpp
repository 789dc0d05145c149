/*
 * Runs location panels that keep count of collected things, each in a scene whose zones are
 * written as text. Finds and LobbyZones make the zones, Load starts the scene, and a click on a
 * zone can change the panel's counters, the scene's m_ItemsToWin and the numbers on the board. The
 * win does not come with the click: CheckCompletion has to be called after it. Reload shows what
 * survives a save, and Calls counts what was recorded since it was last asked, so the order of
 * those checks matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/scenes/ArtGallery1.h"
#include "game/scenes/Bakery1.h"
#include "game/scenes/BridesRoom2.h"
#include "game/scenes/HighRollerSuite1.h"
#include "game/scenes/Lobby1.h"
#include "game/scenes/Lobby3.h"
#include "game/scenes/PopupAction.h"
#include "tests/game/scenes/LocationFixture.h"

using namespace KavellEngine;
using namespace Petalwick;
using PetalwickTest::LocationPuzzle;

namespace {

// Zones "<prefix>1" to "<prefix><count>", each ended by disable_zone.
std::string Finds(const std::string& prefix, int count, const std::string& suffix = std::string())
{
    std::string zones;
    for (int i = 1; i <= count; ++i) {
        zones += "<ACTIVE_ZONE id='" + prefix + std::to_string(i) + suffix +
                 "' type='click'><ACTION event='disable_zone' target='this'/></ACTIVE_ZONE>";
    }
    return zones;
}

std::u16string Id(const std::string& prefix, int number, const std::string& suffix = std::string())
{
    // The text is copied out of the temporary's View before that temporary ends. ClickAll likewise
    // uses the returned string's c_str() only within the one call, while the string is alive.
    return std::u16string(Utf8ToWide(prefix + std::to_string(number) + suffix).View());
}

class CounterLocationTest : public PetalwickTest::LocationFixture {
protected:
    void ClickAll(const std::string& prefix, int from, int to, const std::string& suffix = std::string())
    {
        for (int i = from; i <= to; ++i) {
            Click(Id(prefix, i, suffix).c_str());
        }
    }
};

const char* const kBags[] = {"H_1_Orrin_bags_", "H_1_Tamsin_bags_", "H_1_Lenna_bags_", "H_1_Your_bags_"};

std::string LobbyZones()
{
    // Five Orrin bags against a count of 4 leave one too many, and the H_9_ zone belongs to no
    // kind. Neither adds to the 16 the scene expects, 4 for each of the four kinds.
    std::string zones = Finds("H_1_Orrin_bags_", 5);
    for (int kind = 1; kind < 4; ++kind) {
        zones += Finds(kBags[kind], 4);
    }
    return zones + Finds("H_9_Stranger_", 1);
}

} // namespace

TEST_F(CounterLocationTest, EachKindCountsDownToZeroAndThenTakesNoMore)
{
    ASSERT_TRUE(Load(LocationPuzzle("Lobby1", LobbyZones())));
    auto* lobby = PanelOf<Lobby1>("Lobby1");
    ASSERT_NE(lobby, nullptr);
    // A new scene counts every bag.
    EXPECT_EQ(scene.m_ItemsToWin, 16u);
    EXPECT_EQ(scene.m_InitialItemsToWin, 16u);
    EXPECT_EQ(lobby->GetX(), 0.0f);
    EXPECT_EQ(lobby->GetY(), 175.0f);
    EXPECT_EQ(Text("Lobby1_panel.list.orrins.counter_text.text"), "4");

    ClickAll("H_1_Orrin_bags_", 1, 4);
    EXPECT_EQ(lobby->GetCounters().Get(0), 0);
    EXPECT_EQ(scene.m_ItemsToWin, 12u);
    EXPECT_EQ(Text("Lobby1_panel.list.orrins.counter_text.text"), "0");
    EXPECT_EQ(Text("Lobby1_panel.counter"), "12");

    // A fifth bag of a kind at 0 counts nothing: the scene and its number stay as they are.
    dynamic_cast<Instance_Text*>(board->FindChildByPath(String(u"Lobby1_panel.counter")).GetAs<Instance_Base>())
        ->SetTextString(String(u"untouched"));
    // The planted text would be overwritten by any update, even one that wrote the same 12 again.
    Click(u"H_1_Orrin_bags_5");
    EXPECT_EQ(scene.m_ItemsToWin, 12u);
    EXPECT_EQ(Text("Lobby1_panel.counter"), "untouched");
    EXPECT_EQ(Text("Lobby1_panel.list.orrins.counter_text.text"), "0");
    // A zone of no kind is not counted either.
    Click(u"H_9_Stranger_1");
    EXPECT_EQ(scene.m_ItemsToWin, 12u);
}

TEST_F(CounterLocationTest, AReloadMidSceneShowsTheCountsItSavedAndTheWinHappensOnce)
{
    ASSERT_TRUE(Load(LocationPuzzle("Lobby1", LobbyZones())));
    ClickAll("H_1_Orrin_bags_", 1, 3);
    ClickAll("H_1_Tamsin_bags_", 1, 2);
    Reload();
    // 16 bags less the 3 and 2 clicked. The ten clicks that follow bring it down to 1, so the
    // first CheckCompletion must not win yet.
    EXPECT_EQ(scene.m_ItemsToWin, 11u);
    EXPECT_EQ(Text("Lobby1_panel.counter"), "11");
    EXPECT_EQ(Text("Lobby1_panel.list.orrins.counter_text.text"), "1");
    EXPECT_EQ(Text("Lobby1_panel.list.tamsins.counter_text.text"), "2");
    EXPECT_EQ(Text("Lobby1_panel.list.lennas.counter_text.text"), "4");

    Click(u"H_1_Orrin_bags_4");
    ClickAll("H_1_Tamsin_bags_", 3, 4);
    ClickAll("H_1_Lenna_bags_", 1, 4);
    ClickAll("H_1_Your_bags_", 1, 3);
    GetPuzzle()->CheckCompletion();
    EXPECT_EQ(Calls("WinScene"), 0);
    Click(u"H_1_Your_bags_4");
    GetPuzzle()->CheckCompletion();
    EXPECT_EQ(Calls("WinScene"), 1);
    EXPECT_EQ(scene.m_CircleIcon, 3);
    // The win moves this counter from 0 to -1, a value that no longer means "all collected", and
    // the two checks below, one of them after a reload, bring no second win.
    EXPECT_EQ(PanelOf<Lobby1>("Lobby1")->GetCounters().Get(3), -1);
    GetPuzzle()->CheckCompletion();
    Reload();
    GetPuzzle()->CheckCompletion();
    EXPECT_EQ(Calls("WinScene"), 0);
}

TEST_F(CounterLocationTest, TheGalleryWinsOnlyWithItsLastLetterAndIgnoresLetterNumbersOutOfRange)
{
    // The second call makes a single id, letters_991_, from its prefix, the number 1 and the
    // suffix.
    std::string zones = Finds("letters_", 16, "_") + Finds("letters_99", 1, "_");
    for (const char* suit : {"card_diamonds_", "card_hearts_", "card_spades_", "card_clubs_"}) {
        zones += Finds(suit, 4);
    }
    ASSERT_TRUE(Load(LocationPuzzle("ArtGallery1", zones, "pictures_spopup")));
    auto* gallery = PanelOf<ArtGallery1>("ArtGallery1");
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(scene.m_ItemsToWin, 32u);
    for (const char* suit : {"card_diamonds_", "card_hearts_", "card_spades_", "card_clubs_"}) {
        ClickAll(suit, 1, 4);
    }
    ClickAll("letters_", 1, 15, "_");
    // Letter 99 is none of the sixteen: counted like any letter, but no letter shows.
    Click(u"letters_991_");
    // 16 cards, 15 letters and the stray one make 32 finds, so the letter counter is at 0 although
    // letter 16 was not clicked. The found flags are kept apart from that counter and are indexed
    // from 0, so letter 16 is entry 15.
    EXPECT_EQ(gallery->GetCounters().Get(4), 0);
    EXPECT_EQ(gallery->GetFoundLetters().size(), 16u);
    EXPECT_FALSE(gallery->GetFoundLetters()[15]);
    EXPECT_EQ(BoardChild("ArtGallery1_panel.list.letters.letters_15_")->GetFrame(), 1u);
    EXPECT_EQ(BoardChild("ArtGallery1_panel.list.letters.letters_16_")->GetFrame(), 0u);
    EXPECT_EQ(Text("ArtGallery1_panel.count"), "0");
}

TEST_F(CounterLocationTest, TheGallerysLastLetterMovesThePicturesOnAndWins)
{
    std::string zones = Finds("letters_", 16, "_");
    for (const char* suit : {"card_diamonds_", "card_hearts_", "card_spades_", "card_clubs_"}) {
        zones += Finds(suit, 4);
    }
    ASSERT_TRUE(Load(LocationPuzzle("ArtGallery1", zones, "pictures_spopup")));
    for (const char* suit : {"card_diamonds_", "card_hearts_", "card_spades_", "card_clubs_"}) {
        ClickAll(suit, 1, 4);
    }
    ClickAll("letters_", 1, 15, "_");
    // 31 of the 32 things are found: one letter is still out.
    GetPuzzle()->CheckCompletion();
    EXPECT_EQ(Calls("WinScene"), 0);
    Reload();
    // Which letters were found is saved too, not just how many: letter 3 still shows its found
    // frame after the reload.
    EXPECT_EQ(BoardChild("ArtGallery1_panel.list.letters.letters_3_")->GetFrame(), 1u);
    Click(u"letters_16_");
    GetPuzzle()->CheckCompletion();
    EXPECT_EQ(Calls("WinScene"), 1);
    EXPECT_EQ(ScenePopup(u"pictures_spopup").GetFrameIndex(), 1);
}

TEST_F(CounterLocationTest, TheBakeryTurnsToAPuzzleWithoutWinningAndTicksItsLetter)
{
    const std::string zones = Finds("H_1_Egg", 6) + Finds("H_1_Chocolate_", 12) +
                              "<ACTIVE_ZONE id='click_letter' type='click'><ACTION event='play_sound' target='paper'/>"
                              "</ACTIVE_ZONE>";
    ASSERT_TRUE(Load(LocationPuzzle("Bakery1", zones, "fade_logic_spopup")));
    auto* bakery = PanelOf<Bakery1>("Bakery1");
    ASSERT_NE(bakery, nullptr);
    EXPECT_EQ(scene.m_ItemsToWin, 18u);
    Click(u"click_letter");
    // The letter is not one of the counted things: it gets its tick, but the 6 eggs and 12
    // chocolates still make 18.
    EXPECT_TRUE(bakery->IsLetterFound());
    EXPECT_EQ(BoardChild("Bakery1_panel.list.letter.tick")->GetFrame(), 1u);
    EXPECT_EQ(scene.m_ItemsToWin, 18u);
    ClickAll("H_1_Egg", 1, 6);
    ClickAll("H_1_Chocolate_", 1, 12);
    GetPuzzle()->CheckCompletion();
    EXPECT_EQ(Calls("WinScene"), 0);
    EXPECT_EQ(scene.m_CircleIcon, 3);
    // Finishing the count turns the popup to its second frame, index 1, instead of winning. The
    // check after the reload leaves it there rather than moving it on again.
    EXPECT_EQ(ScenePopup(u"fade_logic_spopup").GetFrameIndex(), 1);
    Reload();
    EXPECT_EQ(BoardChild("Bakery1_panel.list.letter.tick")->GetFrame(), 1u);
    GetPuzzle()->CheckCompletion();
    EXPECT_EQ(ScenePopup(u"fade_logic_spopup").GetFrameIndex(), 1);
}

TEST_F(CounterLocationTest, TheLobbysAnnouncementsWaitForTheEscapeScene)
{
    // The escape scene is put in place before Load. While it is not completed, twenty finds do not
    // win; once its status changes, the next CheckCompletion wins without another click.
    scene.m_HasEscape = true;
    scene.m_EscapeInfo = std::make_unique<SceneInfo>(u"test_escape", u"test", 2);
    scene.m_EscapeInfo->m_Status = kSceneAvailable;
    ASSERT_TRUE(Load(LocationPuzzle("Lobby3", Finds("H_1_Announcement_", 20))));
    ClickAll("H_1_Announcement_", 1, 20);
    GetPuzzle()->CheckCompletion();
    EXPECT_EQ(Calls("WinScene"), 0);
    scene.m_EscapeInfo->m_Status = kSceneCompleted;
    GetPuzzle()->CheckCompletion();
    EXPECT_EQ(Calls("WinScene"), 1);
}

TEST_F(CounterLocationTest, TheSuiteCountsTheEventsItIsSentAndTakesTheirZonesOffTheHints)
{
    const std::string zones =
        "<ACTIVE_ZONE id='gift_1' type='click' is_hintable='true'/><ACTIVE_ZONE id='gift_2' type='click' "
        "is_hintable='true'/>";
    ASSERT_TRUE(Load(LocationPuzzle("HighRollerSuite1", zones)));
    auto* suite = PanelOf<HighRollerSuite1>("HighRollerSuite1");
    ASSERT_NE(suite, nullptr);
    EXPECT_EQ(scene.m_ItemsToWin, 15u);
    // What call_event_in_PP sends: a record named after the zone.
    auto gift = std::make_unique<PopupAction>();
    gift->SetEvent(u"gift_1");
    // The panel takes over the record through the unique_ptr. No zone is clicked here: the event's
    // name alone picks the counter, which takes the gifts from 10 to 9 and the scene from 15 to
    // 14.
    suite->OnPanelEvent(std::move(gift), GetPuzzle());
    EXPECT_EQ(suite->GetCounters().Get(0), 9);
    EXPECT_EQ(scene.m_ItemsToWin, 14u);
    EXPECT_FALSE(Zone(u"gift_1")->IsHintable());
    EXPECT_TRUE(Zone(u"gift_2")->IsHintable());
    EXPECT_EQ(Text("HighRollerSuite1_panel.list.gifts.counter_text.text"), "9");
    // An event of no kind, or a kind at 0, changes nothing.
    auto stranger = std::make_unique<PopupAction>();
    stranger->SetEvent(u"stranger_1");
    suite->OnPanelEvent(std::move(stranger), GetPuzzle());
    EXPECT_EQ(scene.m_ItemsToWin, 14u);
}

TEST_F(CounterLocationTest, TheBridesRoomCountsUpAndAtTwentyPointsTheHintAtTheBoxAndShowsItsBalloonOnce)
{
    const std::string zones = Finds("leafs_", 8) + Finds("hearts_", 7) + Finds("flowers_", 6) +
                              "<ACTIVE_ZONE id='click_wooden_box' type='click'/>";
    ASSERT_TRUE(Load(LocationPuzzle("BridesRoom2", zones)));
    // Counting would not arrive at 77, so any write by the panel would show.
    scene.m_ItemsToWin = 77;
    ClickAll("leafs_", 1, 8);
    ClickAll("hearts_", 1, 7);
    ClickAll("flowers_", 1, 4);
    // The counter shows 20 less the finds, here 8 + 7 + 4 = 19, while the list shows how many of
    // each kind were found.
    EXPECT_EQ(Text("BridesRoom2_panel.counter"), "1");
    EXPECT_FALSE(Zone(u"click_wooden_box")->IsHintable());
    Click(u"flowers_5");
    EXPECT_EQ(Text("BridesRoom2_panel.counter"), "0");
    EXPECT_EQ(Text("BridesRoom2_panel.list.leafs.counter_text.text"), "8");
    EXPECT_TRUE(Zone(u"click_wooden_box")->IsHintable());
    // Its items to win are not the room's.
    EXPECT_EQ(scene.m_ItemsToWin, 77u);
    Step(160);
    // The balloon is held back after the twentieth find: Step(160) does not bring it, and the next
    // step does.
    EXPECT_EQ(Calls("Balloon Game_CrackWoodenBoxBalloon 385,220 20"), 0);
    Step();
    EXPECT_EQ(Calls("Balloon Game_CrackWoodenBoxBalloon 385,220 20"), 1);
    Step(200);
    EXPECT_EQ(Calls("Balloon Game_CrackWoodenBoxBalloon 385,220 20"), 0);
    // A find beyond twenty still counts, giving 20 - 21 = -1, but does not set off the balloon a
    // second time.
    Click(u"flowers_6");
    EXPECT_EQ(Text("BridesRoom2_panel.counter"), "-1");
    Step(200);
    EXPECT_EQ(Calls("Balloon Game_CrackWoodenBoxBalloon 385,220 20"), 0);
}
