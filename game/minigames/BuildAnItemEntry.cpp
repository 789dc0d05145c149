/*
 * Reads the shop's price list from XML into a table by shop key and answers questions about prices
 * and levels. LoadBuildAnItemFile fetches the document and hands its root to ReadBuildAnItemItems,
 * which builds one entry per item with its two upgrade tracks. The price queries return an empty
 * optional where nothing is sold, so callers can tell that apart from a price of 0.
 */
#include "game/minigames/BuildAnItemEntry.h"

#include "engine/core/Logger.h"
#include "engine/core/XmlCache.h"
#include "engine/core/XmlNode.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::XmlNode;

namespace {

constexpr char16_t kFileName[] = u"BuildAnItem.xml";

BuildAnItemEntry::Upgrade ReadUpgrade(const XmlNode& element)
{
    BuildAnItemEntry::Upgrade upgrade;
    upgrade.cost = element.GetAttributeInt(String(u"cost"));
    upgrade.level = element.GetAttributeInt(String(u"level"));
    // The attribute's presence makes the price, not its value: an upgrade with cost="0" is priced,
    // one without the attribute is not.
    upgrade.priced = element.FindAttribute(String(u"cost")) != nullptr;
    return upgrade;
}

BuildAnItemEntry ReadItem(const XmlNode& element)
{
    BuildAnItemEntry entry;
    element.GetAttribute(entry.id, String(u"id"));
    element.GetAttribute(entry.itemName, String(u"itemName"));
    element.GetAttribute(entry.popupText, String(u"popupText"));
    element.GetAttribute(entry.itemDescription, String(u"itemDescription"));
    entry.cost = element.GetAttributeInt(String(u"cost"));
    entry.level = element.GetAttributeInt(String(u"level"));
    entry.isStatic = element.GetAttributeBool(String(u"static"), false);
    entry.listed = true;
    entry.priced = element.FindAttribute(String(u"cost")) != nullptr;
    // Upgrades keep their file order, and that order is their position in the track: the first
    // "Upgrade1" is index 0.
    for (const std::unique_ptr<XmlNode>& child : element.GetChildren()) {
        if (child->GetName() == u"Upgrade1") {
            entry.track1.push_back(ReadUpgrade(*child));
        } else if (child->GetName() == u"Upgrade2") {
            entry.track2.push_back(ReadUpgrade(*child));
        }
    }
    return entry;
}

} // namespace

const std::vector<BuildAnItemEntry::Upgrade>& BuildAnItemEntry::Track(int32_t track) const
{
    // Static, because the function returns a reference that must outlive the call.
    static const std::vector<Upgrade> kNone;
    return track == 1 ? track1 : track == 2 ? track2 : kNone;
}

std::optional<int32_t> BuildAnItemEntry::BaseCost() const
{
    return priced ? std::optional<int32_t>(cost) : std::nullopt;
}

std::optional<int32_t> BuildAnItemEntry::UpgradeCost(int32_t track, int32_t index) const
{
    const std::vector<Upgrade>& upgrades = Track(track);
    // Positions come from the saved purchases and the popups' arrows: outside the track there is
    // no price, rather than a read past its end.
    if (index < 0 || static_cast<size_t>(index) >= upgrades.size() || !upgrades[static_cast<size_t>(index)].priced) {
        return std::nullopt;
    }
    return upgrades[static_cast<size_t>(index)].cost;
}

std::optional<int32_t> BuildAnItemEntry::NextStageCost(int32_t boughtStage) const
{
    // The stage bought is also the index of the next upgrade: after stage 0 comes track1[0]. With
    // two upgrades, stage 2 asks for index 2 and gets no price.
    return boughtStage == -1 ? BaseCost() : UpgradeCost(1, boughtStage);
}

int32_t BuildAnItemEntry::UnlockedUpgradeCount(int32_t track, int32_t currentLevel) const
{
    const std::vector<Upgrade>& upgrades = Track(track);
    int32_t count = 0;
    // Counting stops at the first upgrade above the level, even if a later one is below it: levels
    // 1, 4, 2 at level 2 give 1.
    while (static_cast<size_t>(count) < upgrades.size() && upgrades[static_cast<size_t>(count)].level <= currentLevel) {
        ++count;
    }
    return count;
}

void ReadBuildAnItemItems(const XmlNode& root, BuildAnItemTable& table)
{
    for (const std::unique_ptr<XmlNode>& child : root.GetChildren()) {
        if (child->GetName() == u"item") {
            BuildAnItemEntry entry = ReadItem(*child);
            // The whole entry is assigned under its id, so the tracks of two items with the same
            // id are not merged.
            const String key = entry.id;
            table[key] = std::move(entry);
        }
    }
}

void LoadBuildAnItemFile(BuildAnItemTable& table)
{
    // Cleared before the document is fetched, so a failed load does not leave the previous prices
    // on sale.
    table.clear();
    KavellEngine::XmlCache* cache = KavellEngine::XmlCache::Get();
    const XmlNode* document = cache ? cache->Get(String(kFileName)) : nullptr;
    if (!document) {
        KAVELL_LOG(KavellEngine::kLogError, u"The shop's price list \"%s\" cannot be read: nothing is for sale",
                   String(kFileName));
        return;
    }
    // The root element may bear any name.
    ReadBuildAnItemItems(*document, table);
}

} // namespace Petalwick
