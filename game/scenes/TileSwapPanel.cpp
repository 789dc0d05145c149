/*
 * Turns ticks on a popup's check boxes into swaps in m_Position and redraws the labels from that
 * array. OnPopupFrame ties the panel to the boxes of the frame just entered and drops earlier
 * ticks. OnCheckBoxChanged then holds the first ticked piece in m_First and swaps when a second is
 * ticked. The subclass hears of each swap through OnSwapped, and CheckCompletion compares the
 * whole array with the subclass's targets. Once m_WasWin is set, further ticks are ignored.
 */
#include "game/scenes/TileSwapPanel.h"

#include "engine/core/Format.h"
#include "engine/scene/CheckBox.h"
#include "engine/scene/Container.h"
#include "game/scenes/CloseUpAction.h"
#include "game/scenes/CloseUpNames.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Popup.h"
#include "game/shell/GameSound.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::CheckBox;
using KavellEngine::String;
using KavellEngine::WeakHandle;

void TileSwapPanel::OnReady(const WeakHandle& handle)
{
    PopupPanel::OnReady(handle);
    if (handle == GetHandle()) {
        MoveTo(kPanelX, kPanelY);
    }
}

void TileSwapPanel::OnPopupFrame(int32_t index)
{
    m_CurrentFrame = index;
    KavellEngine::Container* logic = GetLogic();
    if (!logic) {
        return;
    }
    logic->SetCheckBoxListener(this);
    std::vector<CheckBox*> boxes;
    KavellEngine::CollectCheckBoxes(boxes, *logic);
    for (CheckBox* box : boxes) {
        box->SetChecked(false);
        box->SetFrame(0);
    }
    m_First = WeakHandle();
    m_Second = WeakHandle();
    Refresh();
}

void TileSwapPanel::Refresh()
{
    // The picture number is used directly as the label's frame: with m_Position[0] at 5, the label
    // of "item_1" goes to frame 5. An array shorter than m_Pieces leaves the remaining labels as
    // they are.
    for (int32_t place = 0; place < m_Pieces && static_cast<size_t>(place) < m_Position.size(); ++place) {
        CheckBox* piece = GetPiece(place);
        auto* label = piece ? InstanceAs<KavellEngine::Instance_Movie>(piece->FindDescendant(String(u"label"))) : nullptr;
        if (label) {
            label->SetFrame(static_cast<uint32_t>(m_Position[static_cast<size_t>(place)]));
        }
    }
}

void TileSwapPanel::CheckCompletion(Popup& popup)
{
    IPuzzleBoard* board = popup.GetBoard();
    if (m_WasWin || !board || !board->IsPlaying() || !AllTilesRight(m_Position, GetTargets())) {
        return;
    }
    // Set before OnSolved, so a completion check made from within it returns at once.
    m_WasWin = true;
    OnSolved();
}

void TileSwapPanel::OnCheckBoxChanged(CheckBox* checkBox)
{
    if (m_WasWin || !checkBox) {
        return;
    }
    NotifyCloseUpAction();
    OnAnyChange();
    int32_t place = 0;
    // Pieces are numbered from 1; a box of another name is no piece and swaps nothing.
    if (!ParseIndexedName(checkBox->GetName(), 2, 1, m_Pieces, place)) {
        return;
    }
    if (!checkBox->GetChecked()) {
        if (m_First == checkBox->GetHandle()) {
            m_First = WeakHandle();
        } else if (m_Second == checkBox->GetHandle()) {
            m_Second = WeakHandle();
        }
        OnPieceChanged(false);
        return;
    }
    // A held piece that no longer resolves to a check box counts as none, and this tick becomes
    // the first.
    auto* first = InstanceAs<CheckBox>(m_First);
    if (!first) {
        m_First = checkBox->GetHandle();
        OnPieceChanged(true);
        return;
    }
    int32_t firstPlace = 0;
    // Names count from 1 and places from 0, so "item_3" and "item_7" swap m_Position[2] and
    // m_Position[6].
    if (!ParseIndexedName(first->GetName(), 2, 1, m_Pieces, firstPlace) ||
        !SwapTiles(m_Position, firstPlace - 1, place - 1)) {
        return;
    }
    Refresh();
    OnSwapped(*first, IsTileRight(m_Position, GetTargets(), firstPlace - 1), *checkBox,
              IsTileRight(m_Position, GetTargets(), place - 1));
    // Forgotten before the boxes are unticked, so an untick reported back here matches no held
    // piece.
    m_First = WeakHandle();
    m_Second = WeakHandle();
    first->SetChecked(false);
    checkBox->SetChecked(false);
    if (Popup* popup = GetOwnerPopup()) {
        CheckCompletion(*popup);
    }
}

KavellEngine::Container* TileSwapPanel::GetLogic() const
{
    Popup* popup = GetOwnerPopup();
    return popup ? InstanceAs<KavellEngine::Container>(popup->FindDescendant(String(m_LogicName))) : nullptr;
}

CheckBox* TileSwapPanel::GetPiece(int32_t place) const
{
    KavellEngine::Container* logic = GetLogic();
    return logic ? InstanceAs<CheckBox>(logic->FindDescendant(KavellEngine::Format(u"item_%d", place + 1))) : nullptr;
}

} // namespace Petalwick
