// What some phone calls do to the scene's list: a friend finds wanted items for the player, or
// asks for more things to be found.
#include "game/scenes/Board.h"

#include "engine/core/Random.h"
#include "game/scenes/GamePanel.h"
#include "game/scenes/Item.h"

namespace Petalwick {

using KavellEngine::String;

namespace {

bool Contains(const String& text, std::u16string_view part)
{
    return text.View().find(part) != std::u16string_view::npos;
}

// Takes one of the candidates at random out of the list.
Item* TakeRandom(std::vector<Item*>& candidates)
{
    // The list must not be empty: size() - 1 would wrap to a huge number, so both callers test
    // empty() before each draw.
    const size_t index = KavellEngine::RandomInt(static_cast<uint32_t>(candidates.size() - 1));
    Item* item = candidates[index];
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
    return item;
}

} // namespace

// Gathers the items still wanted, then finds up to count of them at random. Each draw leaves the
// list, so no item is tried twice; a zero or negative count finds none.
void Board::AutoFindItems(int32_t count)
{
    if (!m_Scene) {
        return;
    }
    std::vector<Item*> candidates;
    for (const std::unique_ptr<Item>& item : m_Items) {
        if (!item->IsLuckyDice() && !item->IsCoupon() && IsItemWanted(*item)) {
            candidates.push_back(item.get());
        }
    }
    for (int32_t taken = 0; taken < count && !candidates.empty(); ++taken) {
        Item* item = TakeRandom(candidates);
        // The list is matched only if OnFound() succeeds, and the count to win drops only if both
        // do. An item that fails still uses up one of the count.
        if (item->OnFound() && MatchFindList(*item, true)) {
            m_Scene->DecrementItemsToWin();
        }
    }
}

void Board::AddExtraItems(int32_t count)
{
    if (!m_Scene) {
        return;
    }
    std::vector<Item*> candidates;
    for (const std::unique_ptr<Item>& item : m_Items) {
        const String name = item->GetInstanceName();
        const uint32_t difficulty = item->GetDifficulty();
        // Names already on the find list or among its tokens are left out, so what the player
        // already has to find is not asked for again.
        if (difficulty >= 1 && difficulty <= 4 && !Contains(name, u"Lucky dice") && !Contains(name, u"_Coupon") &&
            !m_Scene->FindListEntryByName(name) && !m_Scene->FindTokenByName(name)) {
            candidates.push_back(item.get());
        }
    }
    uint32_t added = 0;
    for (int32_t taken = 0; taken < count && !candidates.empty(); ++taken) {
        Item* item = TakeRandom(candidates);
        item->SetActive(true);
        if (item->IsInPopup()) {
            item->SyncZone();
        }
        item->SetVisible(true);
        item->ChangeState(Item::kWaiting);
        AddToFindList(*item);
        ++added;
    }
    // Counts what was really added, not what was asked: with count 5 and 3 candidates, each total
    // rises by 3.
    m_Scene->m_Items += added;
    m_Scene->m_ItemsToWin += added;
    m_Scene->m_InitialItemsToWin += added;
    // Comes last, when the list and the totals already include the new items.
    if (GamePanel* panel = GetPanel()) {
        panel->SetupForScene();
    }
}

} // namespace Petalwick
