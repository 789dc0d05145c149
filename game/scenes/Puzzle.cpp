/*
 * Keeps a scene's popups, items and combination definitions and answers the lookups the rest of
 * the game makes among them. Popups are held as weak handles, and the list getters turn these into
 * fresh vectors of live pointers on which the searches and broadcasts run. Items and definitions
 * are owned here and searched in list order, the first match winning. Calls that need the board go
 * through GetBoard and do nothing, or answer no, when it is gone. Scene-wide steps such as
 * condition tests, pausing and message changes are passed on to each popup concerned.
 */
#include "game/scenes/Puzzle.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/StringUtil.h"
#include "engine/scene/Instance_Movie.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/ItemCombination.h"
#include "game/scenes/MinigamePopup.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/PopupFrame.h"
#include "game/scenes/PopupPanel.h"
#include "game/scenes/ScenePopup.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/SceneInfo.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(Puzzle, KavellEngine::RObject, u"Puzzle", nullptr)

namespace {

// Resolves the handles in list order and drops those that no longer lead to a live T. The result
// is a snapshot: the caller may change the handle list while walking it, but should not keep the
// pointers, since the popups belong to the board.
template <typename T>
std::vector<T*> Live(const std::vector<WeakHandle>& handles)
{
    std::vector<T*> live;
    for (const WeakHandle& handle : handles) {
        if (T* popup = InstanceAs<T>(handle)) {
            live.push_back(popup);
        }
    }
    return live;
}

template <typename T>
T* FindById(const std::vector<T*>& popups, const String& id)
{
    const auto found = std::find_if(popups.begin(), popups.end(), [&id](const T* popup) { return popup->GetId() == id; });
    return found != popups.end() ? *found : nullptr;
}

} // namespace

Puzzle::Puzzle() = default;

Puzzle::Puzzle(IPuzzleBoard* board)
{
    SetBoard(board);
}

Puzzle::~Puzzle() = default;

// Gives null both for a scene without a puzzle and for one whose puzzle is of another class.
Puzzle* Puzzle::Of(const SceneInfo& scene)
{
    return dynamic_cast<Puzzle*>(scene.GetPuzzle());
}

// The board pointer and its movie's handle must change together, because GetBoard judges the
// pointer by the handle.
void Puzzle::SetBoard(IPuzzleBoard* board)
{
    m_Board = board;
    m_BoardMovie = board ? board->GetBoardMovie().GetHandle() : WeakHandle();
}

IPuzzleBoard* Puzzle::GetBoard() const
{
    // The plain pointer cannot show that the board was destroyed, so the movie's handle is asked
    // first and a stale pointer is not handed out.
    return m_BoardMovie.IsValid() ? m_Board : nullptr;
}

void Puzzle::BindBoard(KavellEngine::Instance_Movie& board)
{
    // IPuzzleBoard is a separate interface of the movie, so the cast looks at the real object and
    // gives null if it lacks that interface.
    SetBoard(dynamic_cast<IPuzzleBoard*>(&board));
}

std::vector<Popup*> Puzzle::GetPopups() const
{
    return Live<Popup>(m_Popups);
}

std::vector<ScenePopup*> Puzzle::GetPopupList() const
{
    return Live<ScenePopup>(m_ScenePopups);
}

std::vector<MinigamePopup*> Puzzle::GetMinigamePopups() const
{
    return Live<MinigamePopup>(m_MinigamePopups);
}

std::vector<Popup*> Puzzle::GetPopupsAndScenePopups() const
{
    std::vector<Popup*> popups = GetPopups();
    for (ScenePopup* popup : GetPopupList()) {
        popups.push_back(popup);
    }
    return popups;
}

std::vector<Popup*> Puzzle::GetAllPopups() const
{
    std::vector<Popup*> popups = GetPopupsAndScenePopups();
    for (MinigamePopup* popup : GetMinigamePopups()) {
        popups.push_back(popup);
    }
    return popups;
}

Popup* Puzzle::FindPopup(const String& id) const
{
    return FindById(GetPopups(), id);
}

ScenePopup* Puzzle::FindScenePopup(const String& id) const
{
    return FindById(GetPopupList(), id);
}

MinigamePopup* Puzzle::FindMinigamePopup(const String& id) const
{
    return FindById(GetMinigamePopups(), id);
}

Popup* Puzzle::FindAnyPopup(const String& id) const
{
    // When a popup and a scene popup share an id, the popup wins.
    if (Popup* popup = FindPopup(id)) {
        return popup;
    }
    return FindScenePopup(id);
}

Popup* Puzzle::GetCurrentPopup() const
{
    return InstanceAs<Popup>(m_CurrentPopup);
}

// Null means that no popup is open, which lets OpenPopup work again.
void Puzzle::SetCurrentPopup(Popup* popup)
{
    m_CurrentPopup = popup ? popup->GetHandle() : WeakHandle();
}

// Does nothing while another popup is current, when the id is unknown or when the popup is
// disabled. Scene popups are not searched.
void Puzzle::OpenPopup(const String& id)
{
    if (GetCurrentPopup()) {
        return;
    }
    Popup* popup = FindPopup(id);
    // A mini-game popup read from a POPUP element comes back from the save among the mini-game
    // popups, and must still open on a later visit.
    if (!popup) {
        popup = FindMinigamePopup(id);
    }
    if (!popup || popup->IsDisabled()) {
        return;
    }
    // The popup is made current before it opens, so that code run by Open already finds it as the
    // current one.
    SetCurrentPopup(popup);
    popup->Open();
    if (IPuzzleBoard* board = GetBoard()) {
        board->UpdatePanelHelpButtons();
    }
}

PuzzleItem* Puzzle::FindItem(const String& id) const
{
    for (const std::unique_ptr<PuzzleItem>& item : m_Items) {
        const auto* combination = dynamic_cast<const ItemCombination*>(item.get());
        // A combination answers to its use id and not to its own id; a plain item answers to its
        // own id.
        if (combination ? combination->GetUseId() == id : item->GetId() == id) {
            return item.get();
        }
    }
    return nullptr;
}

PuzzleItem* Puzzle::FindItemForPopup(const Popup& popup) const
{
    for (const std::unique_ptr<PuzzleItem>& item : m_Items) {
        // Other kinds of item may carry the same popup id, but only an activator counts.
        if (item->GetKind() == kItemActivator && item->GetPopupId() == popup.GetId()) {
            return item.get();
        }
    }
    return nullptr;
}

ItemCombinationDefinition* Puzzle::FindDefinition(const String& id) const
{
    for (const std::unique_ptr<ItemCombinationDefinition>& definition : m_Definitions) {
        if (definition->GetId() == id) {
            return definition.get();
        }
    }
    return nullptr;
}

ItemCombinationDefinition* Puzzle::FindDefinitionFor(const PuzzleItem& item) const
{
    for (const std::unique_ptr<ItemCombinationDefinition>& definition : m_Definitions) {
        // An item that is part of several definitions gets the first of them in load order.
        if (definition->HasPart(item.GetId())) {
            return definition.get();
        }
    }
    return nullptr;
}

void Puzzle::AddItem(std::unique_ptr<PuzzleItem> item)
{
    // Null is dropped here because the searches use each entry of m_Items without testing it.
    if (item) {
        m_Items.push_back(std::move(item));
    }
}

// Finds the item by address and hands over its ownership in a vector of one entry, or an empty
// vector if the item is not in the list. A caller that ignores the result destroys the item.
std::vector<std::unique_ptr<PuzzleItem>> Puzzle::RemoveItem(const PuzzleItem& item)
{
    // Only that item goes: another of the same id may be the combination that absorbs it.
    std::vector<std::unique_ptr<PuzzleItem>> removed;
    const auto found = std::find_if(m_Items.begin(), m_Items.end(),
                                    [&item](const std::unique_ptr<PuzzleItem>& entry) { return entry.get() == &item; });
    if (found != m_Items.end()) {
        removed.push_back(std::move(*found));
        // The move leaves a null entry behind, which must go at once because the other loops would
        // dereference it.
        m_Items.erase(found);
    }
    return removed;
}

void Puzzle::AddItemToInventory(const String& id)
{
    PuzzleItem* item = FindItem(id);
    if (item) {
        PutIntoInventory(*item);
    }
}

bool Puzzle::HasInventoryRoom() const
{
    IPuzzleBoard* board = GetBoard();
    return board && board->HasInventoryRoom();
}

void Puzzle::PutIntoInventory(PuzzleItem& item)
{
    if (IPuzzleBoard* board = GetBoard()) {
        board->AddPanelItem(item);
    }
}

PuzzleItem* Puzzle::FindEscapeItem() const
{
    for (const std::unique_ptr<PuzzleItem>& item : m_Items) {
        if (item->GetKind() == kItemEscape) {
            return item.get();
        }
    }
    return nullptr;
}

// With currentFramesOnly, a zone counts only if its popup stands on that frame now. Otherwise all
// frames are searched, and the zone found may be one that is not showing. Mini-game popups are
// left out in both cases.
PopupActiveZone* Puzzle::FindActiveZone(const String& id, bool currentFramesOnly) const
{
    for (Popup* popup : GetPopupsAndScenePopups()) {
        if (currentFramesOnly) {
            if (PopupFrame* frame = popup->GetCurrentFrame()) {
                if (PopupActiveZone* zone = frame->FindZone(id)) {
                    return zone;
                }
            }
            continue;
        }
        for (const std::unique_ptr<PopupFrame>& frame : popup->GetFrames()) {
            if (PopupActiveZone* zone = frame->FindZone(id)) {
                return zone;
            }
        }
    }
    return nullptr;
}

PopupCondition* Puzzle::FindCondition(const String& id) const
{
    for (Popup* popup : GetPopupsAndScenePopups()) {
        if (PopupCondition* condition = popup->FindCondition(id)) {
            return condition;
        }
    }
    return nullptr;
}

PopupActiveZone* Puzzle::FindZoneForItem(const String& zoneId) const
{
    for (Popup* popup : GetPopupsAndScenePopups()) {
        PopupFrame* frame = popup->GetCurrentFrame();
        if (!frame) {
            continue;
        }
        for (const std::unique_ptr<PopupActiveZone>& zone : frame->GetZones()) {
            if (zone->GetId() == zoneId) {
                return zone.get();
            }
        }
    }
    return nullptr;
}

PopupActiveZone* Puzzle::FindZoneOpening(const Popup& popup) const
{
    for (ScenePopup* scenePopup : GetPopupList()) {
        if (PopupFrame* frame = scenePopup->GetCurrentFrame()) {
            // The first scene popup that has a current frame settles the answer, even when that
            // answer is null.
            return frame->FindZoneOpening(popup);
        }
    }
    return nullptr;
}

void Puzzle::CollectItemZones(std::vector<PopupActiveZone*>& out, int32_t difficulty) const
{
    // Difficulty 2 gives the prefix "H_2_". It takes a zone "H_2_key" but not "H_20_key", because
    // the closing underscore ends the number.
    const String prefix = KavellEngine::Format(u"H_%d_", difficulty);
    for (Popup* popup : GetPopupsAndScenePopups()) {
        PopupFrame* frame = popup->GetCurrentFrame();
        if (!frame) {
            continue;
        }
        for (const std::unique_ptr<PopupActiveZone>& zone : frame->GetZones()) {
            if (!zone->IsDisabled() && KavellEngine::StartsWith(zone->GetId().View(), prefix.View())) {
                // Zones are added to what the caller's vector already holds; it is not emptied
                // first.
                out.push_back(zone.get());
            }
        }
    }
}

bool Puzzle::ArePopupsReady() const
{
    const std::vector<Popup*> popups = GetAllPopups();
    // A puzzle without live popups counts as ready.
    return std::all_of(popups.begin(), popups.end(), [](const Popup* popup) { return popup->IsReady(); });
}

void Puzzle::InitializePopups()
{
    // Scene popups are initialized before the popups, the reverse of the order in
    // GetPopupsAndScenePopups. Mini-game popups are not initialized here.
    for (ScenePopup* popup : GetPopupList()) {
        popup->Initialize();
    }
    for (Popup* popup : GetPopups()) {
        popup->Initialize();
    }
}

void Puzzle::ResumeAnimations()
{
    for (Popup* popup : GetAllPopups()) {
        popup->ResumeAnimation();
    }
}

namespace {

// Accepts a null popup, so callers can pass GetCurrentPopup directly. The panel comes back only
// while it is visible.
PopupPanel* VisiblePanel(const Popup* popup)
{
    PopupPanel* panel = popup ? popup->GetPanel() : nullptr;
    return panel && panel->GetVisible() ? panel : nullptr;
}

} // namespace

void Puzzle::RaiseScenePopupPanel()
{
    for (ScenePopup* popup : GetPopupList()) {
        if (PopupPanel* panel = VisiblePanel(popup)) {
            // Only the first visible panel in list order is raised; raising a later one as well
            // would put it over this one.
            panel->MoveToFront();
            return;
        }
    }
}

void Puzzle::RaiseSidePanel()
{
    // A visible popup panel keeps the front over the side panel.
    if (VisiblePanel(GetCurrentPopup())) {
        return;
    }
    const std::vector<ScenePopup*> scenePopups = GetPopupList();
    if (std::any_of(scenePopups.begin(), scenePopups.end(), [](const ScenePopup* popup) { return VisiblePanel(popup); })) {
        return;
    }
    if (IPuzzleBoard* board = GetBoard()) {
        board->RaisePanel();
    }
}

void Puzzle::TestEventConditions()
{
    for (Popup* popup : GetPopupsAndScenePopups()) {
        popup->TestEventConditions();
    }
}

void Puzzle::TestWinConditions()
{
    for (Popup* popup : GetPopupsAndScenePopups()) {
        popup->TestWinConditions();
    }
}

void Puzzle::CheckCompletion()
{
    for (Popup* popup : GetPopupsAndScenePopups()) {
        popup->CheckCompletion(false);
    }
}

void Puzzle::SetPopupsPaused(bool paused)
{
    for (Popup* popup : GetPopupsAndScenePopups()) {
        // A popup that may not pause is passed over for resuming too, so its answer should not
        // change between the two calls.
        if (popup->MayPause()) {
            popup->SetPausedRecursive(paused);
        }
    }
}

void Puzzle::LeavePopupFrames()
{
    for (Popup* popup : GetPopupsAndScenePopups()) {
        popup->LeaveFrame();
    }
}

// Sets the texts on the popup whose id is the target, or on a zone of that name in a current
// frame. Popups without a current frame are passed over, so a message for them is not kept for
// later.
void Puzzle::ChangeMessage(const String& text1, const String& text2, const String& target)
{
    std::vector<Popup*> searched;
    // Scene popups are searched first, which is why the list is built here instead of coming from
    // GetPopupsAndScenePopups.
    for (ScenePopup* popup : GetPopupList()) {
        searched.push_back(popup);
    }
    for (Popup* popup : GetPopups()) {
        searched.push_back(popup);
    }
    for (Popup* popup : searched) {
        PopupFrame* frame = popup->GetCurrentFrame();
        if (!frame) {
            continue;
        }
        if (popup->GetId() == target) {
            // A popup match does not end the search, so later popups are still looked at; a zone
            // match does end it.
            frame->SetMessage(text1, text2);
        } else if (frame->ChangeZoneMessage(text1, text2, target)) {
            return;
        }
    }
}

void Puzzle::CountDownOverGlow()
{
    // Starting from 120, the zone is kept for 120 calls, which bring the count to 0. The next call
    // makes it negative, forgets the zone and starts again at 120.
    if (--m_OverGlowCountdown < 0) {
        m_OverGlowZone = nullptr;
        m_OverGlowCountdown = kOverGlowFrames;
    }
}

} // namespace Petalwick
