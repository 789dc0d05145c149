/*
 * Plays two find-list locations by clicking their zones until each is won, reloading midway to see
 * which progress survives. The puzzle text is built from pairs of zone id and item name, so a
 * click reports one item, and the panel's rows, its count and the scene's win call are then
 * checked. Order matters, as the expected numbers build on the clicks before them, and the panel
 * is looked up again after a reload before it is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/scenes/BakeryRoomCrisis.h"
#include "game/scenes/Theater3.h"
#include "tests/game/scenes/LocationFixture.h"

using namespace KavellEngine;
using namespace Petalwick;
using PetalwickTest::LocationPuzzle;

namespace {

// A zone per find that reports the item of that movie name.
std::string Reports(const std::vector<std::string>& zoneAndItem)
{
    std::string zones;
    // Names are taken two at a time; testing i + 1 keeps the second index in range, so an empty
    // list gives an empty string and an odd last name is left out.
    for (size_t i = 0; i + 1 < zoneAndItem.size(); i += 2) {
        zones += "<ACTIVE_ZONE id='" + zoneAndItem[i] + "' type='click'><ACTION event='remove_item_from_find_list' target='" +
                 zoneAndItem[i + 1] + "'/></ACTIVE_ZONE>";
    }
    return zones;
}

// These 21 zones make 20 finds: 12 single items, 3 of the 4 cream zones, 3 guitar pieces and 2
// ornaments. Zones of a group share its name, so their clicks count towards one row.
const std::vector<std::string> kCrisisFinds = {
    "belt", "Belt", "button", "Button", "base", "Cake_base_piece", "chain", "Chain", "collar", "Collar",
    "curtain", "Curtain_piece", "glasses", "Glasses", "microphone", "Microphone", "ring", "Ring", "shoe", "Shoe",
    "sleeve", "Sleeve", "strap", "Strap", "cream_1", "group_Cream", "cream_2", "group_Cream", "cream_3", "group_Cream",
    "cream_4", "group_Cream", "guitar_1", "group_Guitar", "guitar_2", "group_Guitar", "guitar_3", "group_Guitar",
    "ornament_1", "group_Ornament", "ornament_2", "group_Ornament"};

bool StickShown(const KavellEngine::Instance_Movie* item)
{
    // A missing item, a missing child or a child of another type gives false, just as a hidden
    // stick does.
    const auto* stick = item ? item->FindChildByPath(String(u"stick")).GetAs<Instance_Base>() : nullptr;
    return stick && stick->GetVisible();
}

using FixedListLocationTest = PetalwickTest::LocationFixture;

} // namespace

TEST_F(FixedListLocationTest, TheCrisisTicksGroupsAtTheirLastPieceAndKeepsItsFindsThroughAReload)
{
    ASSERT_TRUE(Load(LocationPuzzle("BakeryRoomCrisis", Reports(kCrisisFinds), "bakety_crisis_items_spopup")));
    auto* crisis = PanelOf<BakeryRoomCrisis>("BakeryRoomCrisis");
    ASSERT_NE(crisis, nullptr);
    EXPECT_EQ(Text("BakeryRoomCrisis_panel.count"), "20");
    EXPECT_EQ(Text("BakeryRoomCrisis_panel.list.group_Cream.value"), "3");
    Click(u"cream_1");
    Click(u"cream_2");
    // The row counts down the pieces still wanted: 3 - 2 = 1.
    EXPECT_EQ(Text("BakeryRoomCrisis_panel.list.group_Cream.value"), "1");
    EXPECT_FALSE(StickShown(BoardChild("BakeryRoomCrisis_panel.list.group_Cream")));
    Click(u"cream_3");
    // Done: the tick shows and the value goes back to the group's size.
    EXPECT_TRUE(StickShown(BoardChild("BakeryRoomCrisis_panel.list.group_Cream")));
    EXPECT_EQ(Text("BakeryRoomCrisis_panel.list.group_Cream.value"), "3");
    // A piece of a group done already counts nothing.
    Click(u"cream_4");
    EXPECT_EQ(crisis->GetItemsToFind(), 17);
    // Five single items take the count from 17 to 12.
    for (const char16_t* zone : {u"belt", u"button", u"base", u"chain", u"collar"}) {
        Click(zone);
    }
    EXPECT_EQ(Text("BakeryRoomCrisis_panel.count"), "12");

    Reload();
    crisis = PanelOf<BakeryRoomCrisis>("BakeryRoomCrisis");
    ASSERT_NE(crisis, nullptr);
    EXPECT_EQ(Text("BakeryRoomCrisis_panel.count"), "12");
    EXPECT_TRUE(StickShown(BoardChild("BakeryRoomCrisis_panel.list.Belt")));
    EXPECT_FALSE(StickShown(BoardChild("BakeryRoomCrisis_panel.list.Glasses")));
    EXPECT_TRUE(StickShown(BoardChild("BakeryRoomCrisis_panel.list.group_Cream")));
    EXPECT_EQ(Text("BakeryRoomCrisis_panel.list.group_Guitar.value"), "3");
    // An untouched group and a finished one both show their full size, so the stick and the pieces
    // left are what tell them apart.
    EXPECT_EQ(crisis->GetPiecesLeft(0), 0);

    // These 11 finds leave 1 of the 12, so the win has to wait for ornament_2.
    for (const char16_t* zone : {u"curtain", u"glasses", u"microphone", u"ring", u"shoe", u"sleeve", u"strap",
                                 u"guitar_1", u"guitar_2", u"guitar_3", u"ornament_1"}) {
        Click(zone);
    }
    EXPECT_EQ(Calls("WinScene"), 0);
    Click(u"ornament_2");
    EXPECT_EQ(Calls("WinScene"), 1);
    Reload();
    // The fixture's call count reads 0 after the reload, and checking completion again must not
    // raise it, because the win was kept.
    GetPuzzle()->CheckCompletion();
    EXPECT_EQ(Calls("WinScene"), 0);
    EXPECT_TRUE(PanelOf<BakeryRoomCrisis>("BakeryRoomCrisis")->WasWin());
}

TEST_F(FixedListLocationTest, TheTheatreCountsItsPropsAgainFromTheSavedFlags)
{
    const std::vector<std::string> finds = {"fish", "theater3_tuna_fish", "card", "theater3_card",
                                            "clock", "theater3_clock", "ice", "theater3_ice_cube",
                                            "domino", "theater3_domino", "mugshot", "theater3_mugshot"};
    ASSERT_TRUE(Load(LocationPuzzle("Theater3", Reports(finds), "Theater3_spopup")));
    EXPECT_EQ(scene.m_ItemsToWin, 6u);
    Click(u"fish");
    Click(u"card");
    EXPECT_EQ(scene.m_ItemsToWin, 4u);
    Reload();
    auto* theatre = PanelOf<Theater3>("Theater3");
    ASSERT_NE(theatre, nullptr);
    // Panel and scene must both come back to 6 - 2 = 4, or the win would fall on the wrong click.
    EXPECT_EQ(theatre->GetItemsToFind(), 4);
    EXPECT_EQ(scene.m_ItemsToWin, 4u);
    EXPECT_TRUE(StickShown(BoardChild("Theater3_panel.list.theater3_card")));
    EXPECT_FALSE(StickShown(BoardChild("Theater3_panel.list.theater3_clock")));
    for (const char16_t* zone : {u"clock", u"ice", u"domino"}) {
        Click(zone);
    }
    EXPECT_EQ(Calls("WinScene"), 0);
    Click(u"mugshot");
    EXPECT_EQ(Calls("WinScene"), 1);
    EXPECT_EQ(scene.m_ItemsToWin, 0u);
}
