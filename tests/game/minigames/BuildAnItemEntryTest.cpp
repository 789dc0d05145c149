#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/XmlNode.h"
#include "game/minigames/BuildAnItemEntry.h"

using KavellEngine::String;
using KavellEngine::XmlNode;
using Petalwick::BuildAnItemEntry;
using Petalwick::BuildAnItemTable;

namespace {

BuildAnItemTable Read(const char* xml)
{
    XmlNode root;
    EXPECT_TRUE(root.Parse(xml, false));
    BuildAnItemTable table;
    Petalwick::ReadBuildAnItemItems(root, table);
    return table;
}

} // namespace

// The attributes of an item, with C base detection for numbers and the loose booleans.
TEST(BuildAnItemEntryTest, ItemsAreReadWithTheirTracks)
{
    const BuildAnItemTable table = Read(R"(<anything>
        <item id="Arch" itemName="Arch" popupText="An arch" itemDescription="Roses." cost="0x78" level="010">
            <Upgrade1 level="3" cost="60"/><Other cost="1"/><Upgrade2 level="4"/><Upgrade1 cost="90"/>
        </item>
        <note id="Skipped" cost="1"/>
        <item id="Tables" static="YES"/>
        <item id="Cake" static="no" cost="5"/>
        <item id="Cake" cost="7"/>
    </anything>)");
    ASSERT_EQ(table.size(), 3u);
    const BuildAnItemEntry& arch = table.at(String(u"Arch"));
    EXPECT_EQ(arch.popupText, u"An arch");
    EXPECT_EQ(arch.itemDescription, u"Roses.");
    EXPECT_EQ(arch.cost, 120);
    EXPECT_EQ(arch.level, 8);
    EXPECT_FALSE(arch.isStatic);
    ASSERT_EQ(arch.track1.size(), 2u);
    EXPECT_EQ(arch.track1[0].cost, 60);
    EXPECT_EQ(arch.track1[0].level, 3);
    EXPECT_EQ(arch.track1[1].level, 0);
    ASSERT_EQ(arch.track2.size(), 1u);
    EXPECT_FALSE(arch.track2[0].priced);
    EXPECT_TRUE(table.at(String(u"Tables")).isStatic);
    EXPECT_FALSE(table.at(String(u"Tables")).priced);
    // A later item of the same id replaces the earlier one whole.
    EXPECT_EQ(table.at(String(u"Cake")).cost, 7);
    EXPECT_FALSE(table.at(String(u"Cake")).isStatic);
}

// Prices are known only where the list gives them, and only inside the tracks: a stage or an
// option past the end, before the start or on an empty track has none, rather than a price of 0.
TEST(BuildAnItemEntryTest, CostsAreReadOnlyWithinTheTracks)
{
    const BuildAnItemTable table = Read(R"(<list>
        <item id="Cake" cost="100">
            <Upgrade1 cost="0"/><Upgrade1 cost="30" level="2"/><Upgrade1 level="2"/>
        </item>
        <item id="Free"/>
    </list>)");
    const BuildAnItemEntry& cake = table.at(String(u"Cake"));
    struct Case {
        int32_t track;
        int32_t index;
        std::optional<int32_t> cost;
    };
    const Case cases[] = {
        {1, 0, 0}, {1, 1, 30}, {1, 2, std::nullopt}, {1, 3, std::nullopt}, {1, -1, std::nullopt},
        {2, 0, std::nullopt}, {3, 0, std::nullopt}, {0, 0, std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.track) + ":" + std::to_string(test.index));
        EXPECT_EQ(cake.UpgradeCost(test.track, test.index), test.cost);
    }
    EXPECT_EQ(cake.BaseCost(), 100);
    EXPECT_EQ(cake.NextStageCost(-1), 100);
    EXPECT_EQ(cake.NextStageCost(1), 30);
    EXPECT_EQ(cake.NextStageCost(-5), std::nullopt);
    EXPECT_EQ(table.at(String(u"Free")).BaseCost(), std::nullopt);
    EXPECT_EQ(cake.UnlockedUpgradeCount(1, 1), 1);
    EXPECT_EQ(cake.UnlockedUpgradeCount(1, 2), 3);
    EXPECT_EQ(cake.UnlockedUpgradeCount(2, 9), 0);
}
