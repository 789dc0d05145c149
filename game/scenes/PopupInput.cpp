// The pointer on a popup: presses start drags, releases click zones, use held items or miss.
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/ItemCell.h"
#include "game/scenes/ItemCombination.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupFrame.h"
#include "game/scenes/PopupPointer.h"
#include "game/scenes/Puzzle.h"

namespace Petalwick {

using KavellEngine::WeakHandle;

namespace {

constexpr int32_t kLeftButton = 0;
// The scene popup of the way out of an escape scene takes releases anywhere without a miss.
constexpr char16_t kEscapeOutPopup[] = u"escape_out_spopup";

} // namespace

// A press counts only for this popup's own handle, the left button and an armed popup whose board
// is playing, takes input and has found nothing during this press. A refused press does not set
// m_Pressed, the flag ReleaseEmptyHanded needs before it treats a release as a click.
void Popup::OnMouseDown(const WeakHandle& handle, int32_t button)
{
    Panel::OnMouseDown(handle, button);
    if (handle != GetHandle() || button != kLeftButton || !m_Armed || !m_Board || !m_Board->IsPlaying() ||
        !m_Board->IsInputReady() || m_Board->HasFoundThisPress()) {
        return;
    }
    m_Pressed = true;
    if (m_CurrentFrame && m_CurrentFrame->DragAtPointer()) {
        m_Board->OnUsefulClick();
    }
    m_Board->OnPopupPressed();
}

// Forgets the press, so a later empty-handed release over the popup is neither a click nor a miss.
void Popup::OnMouseUpOutside(const WeakHandle& handle, int32_t button)
{
    if (handle == GetHandle() && button == kLeftButton) {
        m_Pressed = false;
    }
}

void Popup::OnMouseUp(const WeakHandle& handle, int32_t button)
{
    if (handle != GetHandle() || button != kLeftButton || !m_Armed || !m_Board || !m_Board->IsPlaying() ||
        !m_Board->IsInputReady()) {
        return;
    }
    if (m_Board->GetHeldItem()) {
        ReleaseHoldingItem();
    } else {
        ReleaseEmptyHanded();
    }
}

// True only when a zone of the frame took the click. The puzzle is then told so, because
// ReleaseEmptyHanded ignores a release while that flag is set and would otherwise act on one click
// twice.
bool Popup::TryClickCurrentFrame()
{
    if (!m_CurrentFrame || !m_CurrentFrame->ClickAtPointer()) {
        return false;
    }
    m_Board->OnUsefulClick();
    if (m_Puzzle) {
        m_Puzzle->SetClickHandled(true);
    }
    return true;
}

void Popup::RecordMissAtPointer(bool armFirst)
{
    float x = 0.0f;
    float y = 0.0f;
    if (!PointerInRoot(x, y) || x <= kMissEdge || m_Id == kEscapeOutPopup) {
        return;
    }
    // After a failed item use, counting is armed before the miss is recorded; an empty-handed miss
    // arms it afterwards, and only while m_MouseEating is set.
    if (armFirst) {
        m_Board->ArmMissCounting();
    }
    m_Board->RecordMiss(x, y);
    if (!armFirst && m_MouseEating) {
        m_Board->ArmMissCounting();
    }
}

void Popup::ReleaseEmptyHanded()
{
    const bool clickTaken = m_Puzzle && m_Puzzle->IsClickHandled();
    if (m_Pressed && !clickTaken && !TryClickCurrentFrame()) {
        RecordMissAtPointer(false);
    }
    m_Pressed = false;
}

void Popup::ReleaseHoldingItem()
{
    PuzzleItem& item = *m_Board->GetHeldItem();
    auto* combination = dynamic_cast<ItemCombination*>(&item);
    if (combination && !combination->IsComplete()) {
        // An unfinished combination is of no use yet: back to its inventory cell.
        item.SendViewHome();
        return;
    }
    if (m_CurrentFrame && m_CurrentFrame->UseItemAtPointer(item)) {
        if (item.HasDragView()) {
            m_Board->ReturnHeldItem(&item, true);
        }
        m_Board->OnUsefulClick();
    } else {
        // A refused item goes back to its inventory cell if it has one; otherwise its drag view is
        // returned to the board, marked as not used.
        if (item.GetInventoryCell()) {
            item.SendViewHome();
        } else if (item.HasDragView()) {
            m_Board->ReturnHeldItem(&item, false);
        }
        // While the puzzle has a current popup the click is not tried at all, and the release goes
        // straight to the miss. Otherwise the refused item's release may still click a zone.
        const bool popupOpen = m_Puzzle && m_Puzzle->GetCurrentPopup();
        if (popupOpen || !TryClickCurrentFrame()) {
            RecordMissAtPointer(true);
        }
    }
    m_Board->ClearHeldItem();
    m_Pressed = false;
}

} // namespace Petalwick
