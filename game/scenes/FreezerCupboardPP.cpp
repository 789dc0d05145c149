/*
 * Loads a picture puzzle whose targets come as data, and locks places as they become right.
 * LoadState reads flags, code and targets, brings the targets to counting from 0, checks them, and
 * then either takes the saved order or calls Shuffle. m_WasShuffle tells scene data from a save,
 * and both the counting and the use of m_Position depend on it. Refresh disables right pieces and
 * changes their zones' messages before the base does its own refresh.
 */
#include "game/scenes/FreezerCupboardPP.h"

#include "engine/core/Format.h"
#include "engine/core/Logger.h"
#include "engine/core/SerialMembers.h"
#include "engine/core/XmlNode.h"
#include "engine/scene/CheckBox.h"
#include "game/scenes/CloseUpAction.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupFrame.h"
#include "game/scenes/bindings/CloseUpBindings.h"
#include "game/shell/GameSound.h"
#include "platform/system/System.h"

namespace Petalwick {

using KavellEngine::String;

KAVELL_IMPLEMENT_INSTANCE_CLASS(FreezerCupboardPP, PopupPanel, u"FreezerCupboardPP", &RegisterFreezerCupboardPPScript)

bool FreezerCupboardPP::LoadState(const KavellEngine::XmlNode& element)
{
    // Nothing to read: the members stay as they are, and no shuffle is made because there are no
    // targets yet.
    if (element.GetChildren().empty()) {
        return true;
    }
    KavellEngine::ReadBoolMember(m_WasWin, String(u"m_WasWin"), element.FindChild(u"m_WasWin"));
    KavellEngine::ReadBoolMember(m_WasShuffle, String(u"m_WasShuffle"), element.FindChild(u"m_WasShuffle"));
    KavellEngine::ReadStringMember(m_Code, String(u"m_Code"), element.FindChild(u"m_Code"));
    // Cleared so that targets from an earlier load cannot remain among the new ones.
    m_LockedPosition.clear();
    m_GoodPosition.clear();
    KavellEngine::ReadIntVectorMember(m_LockedPosition, String(u"m_LockedPosition"), &element);
    KavellEngine::ReadIntVectorMember(m_GoodPosition, String(u"m_GoodPosition"), &element);
    // Place 1 in the file becomes index 0, and 20 becomes 19. SaveState writes the lowered numbers
    // together with m_WasShuffle true, so a later load must not lower them again.
    if (!m_WasShuffle) {
        // The puzzle file counts places and pictures from 1.
        for (int32_t& place : m_LockedPosition) {
            --place;
        }
        for (int32_t& picture : m_GoodPosition) {
            --picture;
        }
    }
    // Checked after the lowering, because the rest of the class counts from 0.
    if (!AreFreezerTargetsValid(m_GoodPosition, m_LockedPosition, kFreezerCupboardPieces)) {
        // Without targets for every place the puzzle cannot be solved: each place takes its own
        // picture, nothing is locked, and the cupboard is shuffled anew.
        KAVELL_LOG(KavellEngine::kLogError | KavellEngine::kLogGame,
                   u"FreezerCupboardPP \"%s\": its targets do not give %d places pictures of the puzzle; it starts afresh",
                   m_PanelName, kFreezerCupboardPieces);
        m_GoodPosition = OrderedTiles(kFreezerCupboardPieces);
        m_LockedPosition.clear();
        m_WasWin = false;
        Shuffle();
        return true;
    }
    // Only a shuffled cupboard has an order worth reading; on the first load the code goes
    // straight to Shuffle.
    if (m_WasShuffle) {
        TilePositions saved;
        KavellEngine::ReadIntVectorMember(saved, String(u"m_Position"), &element);
        // The order is compared with the target pictures rather than with 0 to 19, since the
        // targets need not be the plain order.
        if (IsArrangementOf(saved, m_GoodPosition)) {
            m_Position = saved;
            return true;
        }
        KAVELL_LOG(KavellEngine::kLogError | KavellEngine::kLogGame,
                   u"FreezerCupboardPP \"%s\": the saved order does not show its target pictures; it starts afresh",
                   m_PanelName);
        // The new shuffle below is unsolved, so the won flag must not outlive the refused order.
        m_WasWin = false;
    }
    Shuffle();
    return true;
}

void FreezerCupboardPP::Shuffle()
{
    KavellEngine::CrtRandom random(Platform::System().TickCount());
    m_Position = ShuffledFreezerCupboard(m_GoodPosition, m_LockedPosition, random);
    // From here on the targets count as lowered. Each load that gets past the empty check ends
    // with this flag true.
    m_WasShuffle = true;
}

void FreezerCupboardPP::SaveState(KavellEngine::XmlNode& popupElement) const
{
    KavellEngine::XmlNode* element = AppendStateElement(popupElement);
    KavellEngine::WriteBoolMember(String(u"m_WasWin"), m_WasWin, element);
    KavellEngine::WriteBoolMember(String(u"m_WasShuffle"), m_WasShuffle, element);
    KavellEngine::WriteStringMember(String(u"m_Code"), m_Code, element);
    KavellEngine::WriteIntVectorMember(m_LockedPosition, String(u"m_LockedPosition"), element);
    // The targets are saved as well, because a load takes them from the same element and has no
    // other source for them.
    KavellEngine::WriteIntVectorMember(m_GoodPosition, String(u"m_GoodPosition"), element);
    KavellEngine::WriteIntVectorMember(m_Position, String(u"m_Position"), element);
}

void FreezerCupboardPP::Refresh()
{
    PlayGameSound(u"tiles_on_swap");
    Popup* popup = GetOwnerPopup();
    PopupFrame* frame = popup ? popup->GetCurrentFrame() : nullptr;
    for (int32_t place = 0; place < kFreezerCupboardPieces; ++place) {
        // Places not yet right are left alone: nothing here enables a piece again.
        if (!IsTileRight(m_Position, m_GoodPosition, place)) {
            continue;
        }
        if (KavellEngine::CheckBox* piece = GetPiece(place)) {
            piece->SetEnabled(false);
        }
        if (frame) {
            // Zone ids count from 1, so place 0 belongs to "item_1".
            frame->ChangeZoneMessage(String(kRightMessage), String(), KavellEngine::Format(u"item_%d", place + 1));
        }
    }
    // Comes last, so the base refreshes with the right pieces already disabled.
    TileSwapPanel::Refresh();
}

void FreezerCupboardPP::OnAnyChange()
{
    PlayGameSound(u"tile_on_click");
}

void FreezerCupboardPP::OnCheckBoxPressed(KavellEngine::CheckBox*)
{
    // Once the puzzle is won, a press no longer counts as an action in the close-up.
    if (!m_WasWin) {
        NotifyCloseUpAction();
    }
}

} // namespace Petalwick
