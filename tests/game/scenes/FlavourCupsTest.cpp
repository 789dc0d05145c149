/*
 * Plays two flavour-matching locations in which a click on a flavour's zone counts as a match, and
 * a reload must keep what was matched or changed. The first holds two of its ten flavours back
 * until a phone call is answered, so finishing the first eight moves the phone popup on without
 * winning. The second has all ten open from the start and swaps its foreign names for translated
 * ones on a click.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/scenes/Gelato1.h"
#include "game/scenes/Gelato2.h"
#include "game/scenes/PopupActiveZone.h"
#include "tests/game/scenes/LocationFixture.h"

using namespace KavellEngine;
using namespace Petalwick;
using PetalwickTest::LocationPuzzle;

namespace {

// A flavour zone per flavour that, clicked, acts on a cup; the extra ones start disabled.
std::string Cups(const std::vector<std::string>& flavours, const std::vector<std::string>& disabled = {})
{
    std::string zones;
    for (const std::string& flavour : flavours) {
        // A flavour named in both lists gets a disabled zone; with the default empty list none is
        // disabled.
        const bool off = std::find(disabled.begin(), disabled.end(), flavour) != disabled.end();
        zones += "<ACTIVE_ZONE id='flavor_" + flavour + "_1' type='click'" + (off ? " is_disabled='true'" : "") +
                 "><ACTION event='play_sound' target='cup_" + flavour + "'/></ACTIVE_ZONE>";
    }
    return zones;
}

// The order counts: the first test matches apple by itself, loops over the middle six and keeps
// pear for last.
const std::vector<std::string> kFirstEight = {"apple", "blueberry", "chocolate", "lemon",
                                              "mango", "orange",    "peanut",    "pear"};

class FlavourCupsTest : public PetalwickTest::LocationFixture {
protected:
    // The temporary wide string lives until the whole call ends, so its pointer is good during
    // Click and no longer.
    void Match(const std::string& flavour) { Click(Utf8ToWide("flavor_" + flavour + "_1").View().data()); }
};

} // namespace

TEST_F(FlavourCupsTest, ARepeatedMatchCountsOnceAndTheEighthFlavourRingsThePhoneOnce)
{
    std::vector<std::string> all = kFirstEight;
    all.push_back("strawberry");
    all.push_back("vanilla");
    ASSERT_TRUE(Load(LocationPuzzle("Gelato1", Cups(all, {"strawberry", "vanilla"}), "mobile_spopup")));
    auto* gelato = PanelOf<Gelato1>("Gelato1");
    ASSERT_NE(gelato, nullptr);
    // The scene wants 8 although ten zones are loaded, while the panel counts all ten: after apple
    // they read 7 and 9.
    EXPECT_EQ(scene.m_ItemsToWin, 8u);
    EXPECT_FALSE(BoardChild("Gelato1_panel.list.strawberry")->GetVisible());
    EXPECT_EQ(Text("Gelato1_panel.list.apple.text"), "Apple");
    for (int repeat = 0; repeat < 3; ++repeat) {
        Match("apple");
    }
    EXPECT_EQ(gelato->GetFlavoursLeft(), 9);
    EXPECT_EQ(scene.m_ItemsToWin, 7u);
    // Runs from index 1 to 6, blueberry to peanut, which leaves pear as the eighth match.
    for (size_t i = 1; i + 1 < kFirstEight.size(); ++i) {
        Match(kFirstEight[i]);
    }
    EXPECT_EQ(ScenePopup(u"mobile_spopup").GetFrameIndex(), 0);
    Match("pear");
    EXPECT_TRUE(gelato->WasPhone());
    EXPECT_EQ(ScenePopup(u"mobile_spopup").GetFrameIndex(), 1);
    Match("pear");
    EXPECT_EQ(ScenePopup(u"mobile_spopup").GetFrameIndex(), 1);
    EXPECT_EQ(Calls("WinScene"), 0);

    // The call is not made again after a reload, and the answer adds the last two.
    Reload();
    gelato = PanelOf<Gelato1>("Gelato1");
    ASSERT_NE(gelato, nullptr);
    // The eight matches survive, leaving 10 - 8 = 2, the flavours not yet offered.
    EXPECT_EQ(gelato->GetFlavoursLeft(), 2);
    Match("apple");
    EXPECT_EQ(ScenePopup(u"mobile_spopup").GetFrameIndex(), 1);
    gelato->AddExtraFlavours();
    EXPECT_TRUE(BoardChild("Gelato1_panel.list.vanilla")->GetVisible());
    EXPECT_FALSE(Zone(u"flavor_vanilla_1")->IsDisabled());
    // Adding the extras raises the scene's remaining count from 0 to 2 and its initial count from
    // 8 to 10.
    EXPECT_EQ(scene.m_ItemsToWin, 2u);
    EXPECT_EQ(scene.m_InitialItemsToWin, 10u);
    Reload();
    EXPECT_TRUE(BoardChild("Gelato1_panel.list.strawberry")->GetVisible());
    // With one extra still unmatched there is no win yet; vanilla brings it.
    Match("strawberry");
    EXPECT_EQ(Calls("WinScene"), 0);
    Match("vanilla");
    EXPECT_EQ(Calls("WinScene"), 1);
}

TEST_F(FlavourCupsTest, TheSecondParlourListsForeignNamesUntilItIsTranslated)
{
    const std::vector<std::string> all = {"banana", "cherry", "coffee", "grape", "kiwi",
                                          "lime", "peach", "pineapple", "pumpkin", "raspberry"};
    ASSERT_TRUE(Load(LocationPuzzle("Gelato2", Cups(all) + "<ACTIVE_ZONE id='click_to_translate' type='click'>"
                                                           "<ACTION event='play_sound' target='page'/></ACTIVE_ZONE>")));
    auto* gelato = PanelOf<Gelato2>("Gelato2");
    ASSERT_NE(gelato, nullptr);
    EXPECT_EQ(scene.m_ItemsToWin, 10u);
    EXPECT_EQ(Text("Gelato2_panel.list.cherry.text"), "Amarena");
    Click(u"click_to_translate");
    EXPECT_TRUE(gelato->IsTranslated());
    EXPECT_EQ(Text("Gelato2_panel.list.cherry.text"), "Cherry");
    // The translation has to be kept too, so the name stays Cherry without another click on the
    // translate zone.
    Reload();
    EXPECT_EQ(Text("Gelato2_panel.list.cherry.text"), "Cherry");
    for (const std::string& flavour : all) {
        Match(flavour);
    }
    EXPECT_EQ(Calls("WinScene"), 1);
}
