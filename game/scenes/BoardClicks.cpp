// The board's side of the player's clicks on a scene: the road of a left press to the topmost
// wanted item under it, the find-list test (with the order of an ordered scene), and the
// bookkeeping of presses that found nothing.
#include "game/scenes/Board.h"

#include <algorithm>

#include "engine/scene/UserInterface.h"
#include "game/scenes/GamePanel.h"
#include "game/scenes/Item.h"
#include "game/scenes/Popup.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/PuzzleItem.h"
#include "game/shell/ProfileInfo.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::String;
using KavellEngine::WeakHandle;

namespace {

constexpr int32_t kLeftButton = 0;

// Returns false and leaves x and y untouched when there is no user interface, so callers must test
// the result before they use the position.
bool PointerPosition(float& x, float& y)
{
    const KavellEngine::UserInterface* ui = KavellEngine::UserInterface::Get();
    if (!ui) {
        return false;
    }
    x = static_cast<float>(ui->GetMouseX());
    y = static_cast<float>(ui->GetMouseY());
    return true;
}

} // namespace

// The base panel gets each press first, whatever the button or state. The scene's own click road
// opens only while playing, and only right of kSceneLeft: x = 180 still belongs to the side panel,
// 180.5 to the scene.
void Board::OnMouseDown(const WeakHandle& handle, int32_t button)
{
    Panel::OnMouseDown(handle, button);
    if (button != kLeftButton || GetState() != kPlaying) {
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    GetMouseLocalPosition(x, y);
    if (x > kSceneLeft) {
        OnSceneClick();
    }
}

void Board::OnMouseUp(const WeakHandle&, int32_t button)
{
    if (button != kLeftButton) {
        return;
    }
    // Re-arming comes before the drop below, because RecordMiss ignores an unarmed board and the
    // miss of a dropped item would be lost.
    m_MissArmed = true;
    m_PopupPressed = false;
    float x = 0.0f;
    float y = 0.0f;
    // Letting go of a held item over the scene, not on anything that takes it, is a miss.
    if (GetState() != kPaused && DropHeldItem() && PointerPosition(x, y) && x > kSceneLeft) {
        RecordMiss(x, y);
    }
}

void Board::OnMouseUpOutside(const WeakHandle& handle, int32_t button)
{
    // A release outside must also re-arm the misses and let go of a held item, or both would carry
    // over into the next press.
    OnMouseUp(handle, button);
}

// Gathers the items under the pointer, tries them from the top down and stops at the first one
// taken. Only a press that takes none goes on to the puzzle and may then count as a miss.
void Board::OnSceneClick()
{
    ProfileInfo* info = GetProfile();
    if (!m_Scene || GetState() == kPaused || IsCASScene() ||
        (info && info->GetTransmitedInfo(String(u"TI_IsSNFDisabled")))) {
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    if (!PointerPosition(x, y)) {
        return;
    }
    std::vector<Item*> candidates;
    for (const std::unique_ptr<Item>& item : m_Items) {
        // Dice, coupons and ordinary items each have their own switch, so dice can still be found
        // while m_IsSNFDisabled holds back the ordinary ones.
        const bool kindEnabled = item->IsLuckyDice() ? !m_Scene->m_IsSNFDiecesDisabled
                                 : item->IsCoupon()  ? !m_Scene->m_IsSNFCouponsDisabled
                                                     : !m_Scene->m_IsSNFDisabled;
        auto* movie = item->GetInstance().GetAs<Instance_Base>();
        // What the player cannot see cannot be found: a hidden phone waits for its call.
        if (!kindEnabled || !movie || !movie->GetVisible() || !item->IsActive() || item->IsInPopup()) {
            continue;
        }
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        movie->GetBounds(left, top, right, bottom);
        // The bounds, edges included, are compared first, so HitTest runs only for items whose box
        // holds the pointer.
        if (x >= left && x <= right && y >= top && y <= bottom && item->HitTest(x, y)) {
            candidates.push_back(item.get());
        }
    }
    // The item drawn on top is tried first.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Item* a, const Item* b) { return a->GetDepth() > b->GetDepth(); });
    // Items of equal depth keep their order in m_Items, because the sort is stable.
    for (Item* item : candidates) {
        // This first call only asks and marks nothing. Special items go on even when the list does
        // not want them.
        if (!MatchFindList(*item, false) && !item->IsSpecial()) {
            continue;
        }
        // OnFound may refuse. The list is then left unmarked, but the press is still used up and
        // no item below is tried.
        const bool found = item->OnFound();
        if (found) {
            MatchFindList(*item, true);
        }
        // Dice and coupons do not lower the count of items left to win.
        if (found && !item->IsLuckyDice() && !item->IsCoupon()) {
            m_Scene->DecrementItemsToWin();
            ++m_Actions;
        }
        // Drops a miss still pending and disarms the counting, so the rest of this press cannot
        // become a miss; the release arms it again.
        m_PendingMiss = -1;
        m_MissArmed = false;
        m_FoundThisPress = true;
        if (const Puzzle* puzzle = GetPuzzle()) {
            for (Popup* popup : puzzle->GetPopupsAndScenePopups()) {
                popup->ForgetPress();
            }
        }
        return;
    }
    if (m_Scene->m_IsSNFDisabled) {
        return;
    }
    if (Puzzle* puzzle = GetPuzzle()) {
        puzzle->OnSceneClick();
    }
    // Tested after the puzzle's turn, so that a popup press noted during it also prevents the
    // miss.
    if (!m_PopupPressed) {
        RecordMiss(x, y);
    }
}

// Tokens are matched by instance name and only marked; the result comes from the find list alone,
// where the first unfound entry with a fitting name decides. Without commit no entry changes,
// though an out-of-order item still opens its balloon.
bool Board::MatchFindList(Item& item, bool commit)
{
    const String id = item.GetInstanceName();
    for (const std::unique_ptr<FindListEntry>& token : m_Scene->m_FindListTokens) {
        if (token && !token->m_Found && token->m_ID == id) {
            if (commit) {
                token->MarkOneFound(nullptr, 0.0f);
            }
            break;
        }
    }
    size_t unfoundBefore = 0;
    for (const std::unique_ptr<FindListEntry>& entry : m_Scene->m_FindList) {
        if (!entry || entry->m_Found) {
            continue;
        }
        // A group entry is compared with the item's group, so any item of that group can satisfy
        // it.
        if (entry->m_Name != (entry->m_IsGroup ? item.GetGroup() : item.GetName())) {
            ++unfoundBefore;
            continue;
        }
        // With A found and B and C still open, C meets unfoundBefore = 1 and is turned down, while
        // B meets 0 and matches.
        if (m_Scene->m_OrderMode == 1 && unfoundBefore != 0) {
            OpenScreen(String(u"Game_OutOfOrderBalloon"), -1, -1, 20, true);
            return false;
        }
        if (commit) {
            GamePanel* panel = GetPanel();
            // The entry is marked even without a panel; it then gets null and a layout value of 0.
            entry->MarkOneFound(panel, panel ? static_cast<float>(panel->GetLayoutValue()) : 0.0f, true);
            if (m_Scene->m_EncryptMode == 1 && KavellEngine::EndsWith(entry->m_ID.View(), u"_dictionary")) {
                ClearTranslatedNames();
            }
        }
        return true;
    }
    return false;
}

// Unlike MatchFindList this changes nothing and opens no balloon. A token with the item's id
// settles the answer before the list is looked at, and a group entry never makes an item wanted
// here.
bool Board::IsItemWanted(Item& item) const
{
    // The escape item of the scene's puzzle is never wanted: it is found in its own way.
    const Puzzle* puzzle = GetPuzzle();
    const PuzzleItem* escape = puzzle ? puzzle->FindEscapeItem() : nullptr;
    const String id = item.GetInstanceName();
    for (const std::unique_ptr<FindListEntry>& token : m_Scene->m_FindListTokens) {
        if (token && token->m_ID == id) {
            return !(escape && escape->GetId() == id) && !token->m_Found;
        }
    }
    for (size_t index = 0; index < m_Scene->m_FindList.size(); ++index) {
        const FindListEntry* entry = m_Scene->m_FindList[index].get();
        if (entry && entry->m_Name == item.GetName()) {
            return !(escape && escape->GetId() == entry->m_ID) && !entry->m_IsGroup && !entry->m_Found &&
                   (m_Scene->m_OrderMode != 1 || index == 0);
        }
    }
    return false;
}

void Board::RecordMiss(float x, float y)
{
    if (!m_MissArmed) {
        return;
    }
    // The value -1 stands for no pending miss, so the first miss makes it 0 and a second 1; the
    // position kept is that of the latest.
    ++m_PendingMiss;
    m_PendingMissX = x;
    m_PendingMissY = y;
}

// Beyond restarting the glint and idle timers, a useful click takes back one rapid miss, for
// example from 2 to 1 but never below 0, and cancels the pending one.
void Board::OnUsefulClick()
{
    m_GlintTimer = kGlintSeconds;
    ResetIdleTimer();
    ++m_Actions;
    if (m_RapidMisses > 0) {
        --m_RapidMisses;
    }
    m_PendingMiss = -1;
    m_MissArmed = false;
}

void Board::ResetIdleTimer()
{
    // Once switched off the idle help stays off for the visit.
    if (m_IdleTimer != -1.0f) {
        m_IdleTimer = 0.0f;
    }
}

} // namespace Petalwick
