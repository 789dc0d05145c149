// The board and its scene's puzzle: what the popups, zones and their script ask of the board,
// and the board's own calls on the puzzle while the scene loads, plays and closes.
#include "game/scenes/Board.h"
#include "game/scenes/GamePanel.h"
#include "game/scenes/Item.h"
#include "game/scenes/ItemCombination.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/PuzzleItem.h"
#include "game/scenes/ScenePopup.h"

namespace Petalwick {

using KavellEngine::String;

Puzzle* Board::GetPuzzle() const
{
    return m_Scene ? Puzzle::Of(*m_Scene) : nullptr;
}

void Board::InitializePuzzle()
{
    Puzzle* puzzle = GetPuzzle();
    if (!puzzle) {
        return;
    }
    puzzle->InitializePopups();
    puzzle->ResumeAnimations();
    puzzle->RaiseSidePanel();
    // Into or back from the escape scene, the save is rebuilt from these popups.
    if (m_EntryMode == kIntoEscape || m_EntryMode == kBackFromEscape) {
        puzzle->MarkDirty();
    }
}

void Board::CreatePopupItems()
{
    const Puzzle* puzzle = GetPuzzle();
    if (!puzzle || !m_Scene->m_HasSNFItemsInPopup) {
        return;
    }
    for (const int32_t difficulty : {1, 2}) {
        std::vector<PopupActiveZone*> zones;
        puzzle->CollectItemZones(zones, difficulty);
        for (const PopupActiveZone* zone : zones) {
            auto item = std::make_unique<Item>(*this);
            item->StandForZone(zone->GetId());
            item->Attach(zone->GetPicture(), false);
            item->SetName(zone->GetViewName());
            item->SetDifficulty(static_cast<uint32_t>(difficulty));
            // Its zone waits, disabled, until the item is wanted.
            item->SyncZone();
            m_Items.push_back(std::move(item));
        }
    }
}

void Board::RestoreInventory()
{
    Puzzle* puzzle = GetPuzzle();
    if (!puzzle) {
        return;
    }
    std::vector<PuzzleItem*> carried;
    for (const std::unique_ptr<PuzzleItem>& item : puzzle->GetItems()) {
        if (item->GetKind() == kItemUsable && item->GetState() == kInInventory) {
            carried.push_back(item.get());
        }
    }
    for (PuzzleItem* item : carried) {
        puzzle->PutIntoInventory(*item);
        if (auto* combination = dynamic_cast<ItemCombination*>(item)) {
            combination->RefreshPicture();
        }
    }
}

void Board::StepPuzzle()
{
    if (Puzzle* puzzle = GetPuzzle()) {
        puzzle->TestEventConditions();
        puzzle->CountDownOverGlow();
        puzzle->SetClickHandled(false);
    }
}

void Board::ReleasePuzzle()
{
    m_HeldItem = nullptr;
    m_TakenZone = nullptr;
    if (Puzzle* puzzle = GetPuzzle(); puzzle && puzzle->GetBoard() == this) {
        puzzle->ReleaseBoard();
    }
}

bool Board::IsPlaying() const
{
    return GetState() == kPlaying && GetPendingState() == kPlaying;
}

bool Board::IsPlayingOrFlyingHint() const
{
    return GetState() == kPlaying || GetState() == kHintFlight;
}

void Board::OnPopupPressed()
{
    m_PendingMiss = -1;
    m_PopupPressed = true;
}

void Board::ReturnHeldItem(PuzzleItem*, bool keepTaken)
{
    if (m_TakenZone) {
        m_TakenZone->SetDisabled(keepTaken);
        if (!keepTaken) {
            m_TakenZone->ShowItemView();
            m_TakenZone->SetFrame(0);
        }
    }
    m_TakenZone = nullptr;
    // The item (the held one when none is given) takes its own view on the board back to its
    // place here once the inventory's item views exist.
}

void Board::PickUpItem(PuzzleItem&, PopupActiveZone* zone)
{
    m_TakenZone = zone;
    // The item's own view comes to the front and follows the pointer here once the inventory's
    // item views exist.
}

void Board::SetCursorItem(PuzzleItem* item)
{
    if (!item) {
        SetCursorItem(String(), KavellEngine::WeakHandle());
        return;
    }
    SetCursorItem(item->GetId(), item->GetInstance());
}

bool Board::IsZoneItemWanted(const String& zoneId)
{
    Item* item = FindItemByZoneId(zoneId);
    return item && MatchFindList(*item, false);
}

bool Board::CommitZoneItem(const String& zoneId)
{
    Item* item = FindItemByZoneId(zoneId);
    if (!item) {
        return false;
    }
    MatchFindList(*item, true);
    return true;
}

bool Board::SkipPhoneGlint()
{
    if (m_PhoneClicksLeft > 0) {
        --m_PhoneClicksLeft;
        return true;
    }
    return false;
}

void Board::SetPanelMessagesEnabled(bool enabled)
{
    if (GamePanel* panel = GetPanel()) {
        panel->SetMessagesEnabled(enabled);
    }
}

void Board::RefreshPanelMessageArea()
{
    if (GamePanel* panel = GetPanel()) {
        panel->RefreshMessageArea();
    }
}

void Board::UpdatePanelHelpButtons()
{
    if (GamePanel* panel = GetPanel()) {
        panel->UpdateHelpButtons();
    }
}

bool Board::ShowPanelMessage(const String& text1, const String& text2, bool timed)
{
    GamePanel* panel = GetPanel();
    return panel && panel->ShowMessage(text1, text2, timed);
}

void Board::AddPanelItem(PuzzleItem& item)
{
    if (GamePanel* panel = GetPanel()) {
        panel->AddItem(&item);
    }
}

void Board::RemovePanelItem(PuzzleItem& item)
{
    if (GamePanel* panel = GetPanel()) {
        panel->RemoveItem(&item);
    }
}

void Board::RaisePanel()
{
    if (GamePanel* panel = GetPanel()) {
        panel->MoveToFront();
    }
}

} // namespace Petalwick
