// The find list of a scene: which items the player must find on a first visit, the entries they
// make, the names shown for them (translated or jumbled), and the console's reshuffle of it.
#include "game/scenes/Board.h"

#include <algorithm>
#include <array>

#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "game/scenes/GamePanel.h"
#include "game/scenes/Item.h"
#include "game/scenes/JumbledName.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/PuzzleItem.h"
#include "game/shell/MapScreen.h"
#include "platform/system/System.h"

namespace Petalwick {

using KavellEngine::String;

namespace {

// The quota classes by difficulty: 1 easy, 2 hard, 3 normal, 4 special (chosen by category).
constexpr size_t kEasy = 0;
constexpr size_t kHard = 1;
constexpr size_t kSpecial = 3;

using Candidates = std::vector<Item*>;

Item* TakeAt(Candidates& list, size_t index)
{
    Item* item = list[index];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    return item;
}

// Up to count items at random from the list.
Candidates TakeRandom(Candidates& list, size_t count)
{
    Candidates taken;
    while (taken.size() < count && !list.empty()) {
        taken.push_back(TakeAt(list, KavellEngine::RandomInt(static_cast<uint32_t>(list.size() - 1))));
    }
    return taken;
}

// An item that must be on the list, looked for among the easy items, then the hard ones; the
// quota it is taken from is lowered, or the other one when that quota is used up. Null when it is
// not there or both quotas are used up.
template <typename Match>
Item* TakeRequired(std::array<Candidates, 4>& lists, std::array<size_t, 4>& quotas, Match match)
{
    for (const size_t from : {kEasy, kHard}) {
        Candidates& list = lists[from];
        const auto found = std::find_if(list.begin(), list.end(), match);
        if (found == list.end()) {
            continue;
        }
        const size_t other = from == kEasy ? kHard : kEasy;
        size_t& quota = quotas[from] > 0 ? quotas[from] : quotas[other];
        if (quota == 0) {
            return nullptr;
        }
        --quota;
        return TakeAt(list, static_cast<size_t>(found - list.begin()));
    }
    return nullptr;
}

} // namespace

void Board::BuildFindList()
{
    std::array<Candidates, 4> lists;
    for (const std::unique_ptr<Item>& item : m_Items) {
        const uint32_t difficulty = item->GetDifficulty();
        if (!item->IsActive() && !item->IsLuckyDice() && !item->IsCoupon() && difficulty >= 1 && difficulty <= 4) {
            lists[difficulty - 1].push_back(item.get());
        }
    }
    std::array<size_t, 4> quotas{m_Scene->m_Easy, m_Scene->m_Hard, m_Scene->m_Normal, m_Scene->m_Special};
    bool tooFew = false;
    for (size_t index = 0; index < lists.size(); ++index) {
        tooFew = tooFew || lists[index].size() < quotas[index];
    }
    if (tooFew) {
        // Every item of the three quota classes is wanted then.
        for (size_t index = 0; index < kSpecial; ++index) {
            quotas[index] = lists[index].size();
        }
    }
    Candidates taken;
    // The escape item of the scene's puzzle is on the list first of all.
    const Puzzle* puzzle = GetPuzzle();
    const PuzzleItem* escapeItem = puzzle ? puzzle->FindEscapeItem() : nullptr;
    const String escapeName = escapeItem ? escapeItem->GetId() : String();
    const auto isEscape = [&escapeName](const Item* item) {
        return !escapeName.IsEmpty() && item->GetInstanceName() == escapeName;
    };
    if (Item* escape = escapeItem ? TakeRequired(lists, quotas, isEscape) : nullptr) {
        taken.push_back(escape);
    }
    if (m_Scene->m_EncryptMode == 1) {
        if (Item* dictionary = TakeRequired(lists, quotas, [](Item* item) {
                return KavellEngine::EndsWith(item->GetInstanceName().View(), u"_dictionary");
            })) {
            taken.push_back(dictionary);
        }
    }
    for (size_t index = 0; index < kSpecial; ++index) {
        const Candidates chosen = TakeRandom(lists[index], quotas[index]);
        taken.insert(taken.end(), chosen.begin(), chosen.end());
    }
    Candidates& special = lists[kSpecial];
    for (const auto& [category, count] : m_Scene->m_Category) {
        Candidates group;
        std::erase_if(special, [&](Item* item) {
            const bool member = item->GetName() == category;
            if (member) {
                group.push_back(item);
            }
            return member;
        });
        size_t wanted = count;
        const auto escape = std::find_if(group.begin(), group.end(), isEscape);
        if (escape != group.end()) {
            taken.push_back(*escape);
            group.erase(escape);
            wanted = wanted > 0 ? wanted - 1 : 0;
        }
        // A category that asks for more than it has takes all of them.
        const Candidates chosen = TakeRandom(group, wanted);
        taken.insert(taken.end(), chosen.begin(), chosen.end());
        for (Item* item : group) {
            item->Remove();
        }
    }
    if (m_Scene->m_HideInactiveItems) {
        for (Item* item : special) {
            item->Remove();
        }
    }
    for (Item* item : taken) {
        item->SetActive(true);
        AddToFindList(*item);
    }
    // The way out of the scene is not the first thing it asks for.
    if (escapeItem) {
        m_Scene->ShuffleFindList(escapeName);
    }
}

void Board::AddToFindList(Item& item)
{
    const String id = item.GetInstanceName();
    if (item.GetGroup().IsEmpty()) {
        m_Scene->m_FindList.push_back(std::make_unique<FindListEntry>(item.GetName(), String(), id, false));
        return;
    }
    m_Scene->m_FindListTokens.push_back(std::make_unique<FindListEntry>(item.GetGroup(), item.GetPlural(), id, false));
    for (const std::unique_ptr<FindListEntry>& entry : m_Scene->m_FindList) {
        if (entry && entry->m_Name == item.GetGroup()) {
            ++entry->m_Count;
            ++entry->m_MaxCount;
            entry->m_Found = false;
            GamePanel* panel = GetPanel();
            entry->RefreshCountText(panel, panel ? static_cast<float>(panel->GetLayoutValue()) : 0.0f);
            return;
        }
    }
    m_Scene->m_FindList.push_back(std::make_unique<FindListEntry>(item.GetGroup(), item.GetPlural(), id, false));
}

void Board::PrepareEntryNames(int32_t mode)
{
    if (mode == 1) {
        const LocationTranslations* translations = m_MapScreen ? &m_MapScreen->GetTranslations() : nullptr;
        const auto scene = translations ? translations->find(m_Scene->m_Name) : LocationTranslations::const_iterator();
        if (!translations || scene == translations->end()) {
            return;
        }
        for (const std::unique_ptr<FindListEntry>& entry : m_Scene->m_FindList) {
            if (const auto found = scene->second.find(entry->m_Name); found != scene->second.end()) {
                entry->m_TranslatedName = found->second;
            }
        }
    } else if (mode == 2) {
        KavellEngine::CrtSeed(Platform::System().TickCount());
        for (const std::unique_ptr<FindListEntry>& entry : m_Scene->m_FindList) {
            entry->m_JumbledName = JumbleName(entry->m_Name);
        }
    }
}

void Board::ClearTranslatedNames()
{
    for (const std::unique_ptr<FindListEntry>& entry : m_Scene->m_FindList) {
        entry->m_TranslatedName = String();
    }
    if (GamePanel* panel = GetPanel()) {
        panel->SetupForScene();
    }
}

void Board::ReconfigureItemList()
{
    std::vector<Item*> chosen;
    const auto usable = [&](const Item& item) {
        if (item.IsGoneOrGoing() || item.IsLuckyDice() || item.IsCoupon() || item.GetKind() == Item::kActKind ||
            item.GetKind() == Item::kLogicKind || (item.GetDifficulty() != 1 && item.GetDifficulty() != 2)) {
            return false;
        }
        // Named by no entry of the list, found or not, and not chosen already.
        const bool listed = std::any_of(m_Scene->m_FindList.begin(), m_Scene->m_FindList.end(),
                                        [&item](const auto& entry) { return entry->m_Name == item.GetName(); });
        return !listed && std::find(chosen.begin(), chosen.end(), &item) == chosen.end();
    };
    std::vector<String> found;
    for (const std::unique_ptr<FindListEntry>& entry : m_Scene->m_FindList) {
        if (entry->m_Found) {
            found.push_back(entry->m_Name);
        }
    }
    for (const String& name : found) {
        const auto item = std::find_if(m_Items.begin(), m_Items.end(), [&](const auto& candidate) { return usable(*candidate); });
        if (item == m_Items.end()) {
            break;
        }
        chosen.push_back(item->get());
        for (auto entry = m_Scene->m_FindList.begin(); entry != m_Scene->m_FindList.end(); ++entry) {
            if ((*entry)->m_Name == name && (*entry)->m_Found) {
                m_FindListCopies.push_back(std::move(*entry));
                m_Scene->m_FindList.erase(entry);
                break;
            }
        }
        AddToFindList(**item);
        (*item)->SetActive(true);
        ++m_Scene->m_ItemsToWin;
    }
}

} // namespace Petalwick
