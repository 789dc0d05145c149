/*
 * Runs the start order, the save and the feedback of a tile-swap puzzle, while TileSwapPanel keeps
 * the board. Reset and LoadState decide m_Position, which is measured against m_Targets, the
 * ordered pictures. A loaded order is taken over only when it is a full permutation; otherwise the
 * load falls back to Reset. The On... overrides answer changes on the board with sounds and
 * effects, and OnSolved hands the result to another popup of the same puzzle.
 */
#include "game/scenes/CupboardPP.h"

#include "engine/core/Logger.h"
#include "engine/core/Random.h"
#include "engine/core/SerialMembers.h"
#include "engine/core/XmlNode.h"
#include "engine/scene/CheckBox.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupPointer.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/ScenePopup.h"
#include "game/scenes/bindings/CloseUpBindings.h"
#include "game/shell/GameSound.h"
#include "game/shell/InstanceLookup.h"
#include "platform/system/System.h"

namespace Petalwick {

using KavellEngine::String;

KAVELL_IMPLEMENT_INSTANCE_CLASS(CupboardPP, PopupPanel, u"CupboardPP", &RegisterCupboardPPScript)

CupboardPP::CupboardPP() : TileSwapPanel(kCupboardPieces, u"cupboard_logic"), m_Targets(OrderedTiles(kCupboardPieces))
{
    // m_Position is inherited, so it is filled here, once m_Targets exists. The board stands
    // solved until Reset or LoadState gives it another order.
    m_Position = m_Targets;
}

bool CupboardPP::LoadState(const KavellEngine::XmlNode& element)
{
    // An element without children carries no saved members, so the puzzle gets a new shuffle.
    if (element.GetChildren().empty()) {
        Reset();
        return true;
    }
    KavellEngine::ReadBoolMember(m_WasWin, String(u"m_WasWin"), element.FindChild(u"m_WasWin"));
    // Read into a local first, so that a bad list never reaches m_Position. A list of 35 entries,
    // or one with the same picture twice, is refused below.
    TilePositions saved;
    KavellEngine::ReadIntVectorMember(saved, String(u"m_Position"), &element);
    if (!IsTilePermutation(saved, kCupboardPieces)) {
        KAVELL_LOG(KavellEngine::kLogError | KavellEngine::kLogGame,
                   u"CupboardPP \"%s\": the saved order does not hold each of its %d pictures once; it starts afresh",
                   m_PanelName, kCupboardPieces);
        // Reset also clears the m_WasWin read above; otherwise a fresh shuffle could count as
        // already won. The load still returns true.
        Reset();
        return true;
    }
    m_Position = saved;
    return true;
}

void CupboardPP::SaveState(KavellEngine::XmlNode& popupElement) const
{
    // The names must stay the same as in LoadState, which looks for m_WasWin as a child but reads
    // m_Position through the element itself.
    KavellEngine::XmlNode* element = AppendStateElement(popupElement);
    KavellEngine::WriteBoolMember(String(u"m_WasWin"), m_WasWin, element);
    KavellEngine::WriteIntVectorMember(m_Position, String(u"m_Position"), element);
}

void CupboardPP::Reset()
{
    m_WasWin = false;
    KavellEngine::CrtRandom random(Platform::System().TickCount());
    m_Position = ShuffledCupboard(kCupboardPieces, random);
}

void CupboardPP::OnSwapped(KavellEngine::CheckBox& first, bool firstRight, KavellEngine::CheckBox& second,
                           bool secondRight)
{
    // A piece that found its place sparkles where it lies.
    KavellEngine::Instance_Movie* root = UiRoot();
    // Both pieces of a swap can land right at once: that gives two effects but a single sound.
    for (const auto& [piece, right] : {std::pair<KavellEngine::CheckBox*, bool>{&first, firstRight}, {&second, secondRight}}) {
        if (right && root) {
            const GlobalBox box = BoxOf(*piece);
            SpawnShownEffect(*root, kRightPieceEffect, box.CentreX(), box.CentreY());
        }
    }
    PlayGameSound(firstRight || secondRight ? u"TwentyOne_21_completed" : u"items_swap");
}

void CupboardPP::OnSolved()
{
    Popup* popup = GetOwnerPopup();
    Puzzle* puzzle = popup ? popup->GetPuzzle() : nullptr;
    // Without an owner popup, a puzzle or that scene popup, solving moves nothing on.
    if (ScenePopup* pause = puzzle ? puzzle->FindScenePopup(String(u"pause_logic_spopup")) : nullptr) {
        pause->GotoFrame(1);
    }
}

void CupboardPP::OnPieceChanged(bool)
{
    PlayGameSound(u"Action");
}

} // namespace Petalwick
