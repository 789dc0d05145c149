#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/String.h"

namespace KavellEngine {
class XmlNode;
}

namespace Petalwick {

// One item of the shop's price list "BuildAnItem.xml": its texts, the price and level of the
// item itself, and two tracks of upgrades (for a configurable item, the options of its two
// parts). A price is known only where the file gives one: what has no price is not sold.
struct BuildAnItemEntry {
    struct Upgrade {
        int32_t cost = 0;
        int32_t level = 0;
        bool priced = false;
    };

    // The upgrades of track 1 or 2; any other number is an empty track.
    const std::vector<Upgrade>& Track(int32_t track) const;
    // The item's own price, when the file gives it.
    std::optional<int32_t> BaseCost() const;
    // The price of the upgrade at that position of the track, counted from 0, when the track
    // has one there with a price.
    std::optional<int32_t> UpgradeCost(int32_t track, int32_t index) const;
    // The price of what follows the stage bought (-1 for nothing: the item itself).
    std::optional<int32_t> NextStageCost(int32_t boughtStage) const;
    // How many upgrades of the track are sold at that level: those before the first one of a
    // later level.
    int32_t UnlockedUpgradeCount(int32_t track, int32_t currentLevel) const;

    KavellEngine::String id;
    KavellEngine::String itemName;
    KavellEngine::String popupText;
    KavellEngine::String itemDescription;
    int32_t cost = 0;
    int32_t level = 0;
    bool isStatic = false;
    // The file names the item, and gives its own price.
    bool listed = false;
    bool priced = false;
    std::vector<Upgrade> track1;
    std::vector<Upgrade> track2;
};

// The price list by shop key.
using BuildAnItemTable = std::map<KavellEngine::String, BuildAnItemEntry>;

// The "item" children of the root, in file order; a later item of the same id replaces an
// earlier one. Other elements are passed over.
void ReadBuildAnItemItems(const KavellEngine::XmlNode& root, BuildAnItemTable& table);
// "BuildAnItem.xml" through the XML cache; a missing or broken file leaves the table empty.
void LoadBuildAnItemFile(BuildAnItemTable& table);

} // namespace Petalwick
