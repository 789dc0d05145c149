/*
 * Keeps the lock's progress for its popup and passes it to the board. Zone actions mark pieces as
 * taken, each popup frame starts the board and hands it the flags, and a "SOLVED" action records
 * the win. The flags here are the lasting copy: they are saved and loaded with the popup, while
 * the board's are overwritten from them. The board is held by a weak handle and may be absent, so
 * each use checks for it.
 */
#include "game/minigames/TangramPP.h"

#include <vector>

#include "engine/core/SerialMembers.h"
#include "engine/core/StringUtil.h"
#include "engine/core/XmlNode.h"
#include "game/minigames/bindings/MinigameBindings.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupAction.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/ScenePopup.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::WeakHandle;
using KavellEngine::XmlNode;

KAVELL_IMPLEMENT_INSTANCE_CLASS(TangramPP, PopupPanel, u"TangramPP", &RegisterTangramPPScript)

namespace {

const String kWasWinMember(u"m_WasWin");
const String kUsePiecesMember(u"m_UsePieces");
constexpr char16_t kSolvedEvent[] = u"SOLVED";
constexpr char16_t kTakenEvent[] = u"disable_zone";

// The piece a zone id "<a>_<b>_<n>" gives, 1 to 6; 0 for any other id.
int32_t PieceOfZone(const String& zoneId)
{
    KavellEngine::StringList parts;
    if (KavellEngine::SplitString(zoneId, parts, u'_', false) < 3) {
        return 0;
    }
    // The number must fill the whole third part: "a_b_3" gives 3, while "a_b_3x" and "a_b_7" give
    // 0.
    size_t end = 0;
    const int32_t piece = KavellEngine::ParseLong(parts[2].View(), 10, &end);
    return end != 0 && end == parts[2].View().size() && piece >= 1 && piece <= TangramPP::kPieceCount ? piece : 0;
}

} // namespace

bool TangramPP::LoadState(const XmlNode& element)
{
    // An element without children holds no saved state, so the taken pieces are cleared and the
    // load still succeeds.
    if (element.GetChildren().empty()) {
        Reset();
        return true;
    }
    KavellEngine::ReadBoolMember(m_WasWin, kWasWinMember, element.FindChild(kWasWinMember));
    std::vector<bool> usable;
    KavellEngine::ReadBoolVectorMember(usable, kUsePiecesMember, &element);
    // Cleared before copying, so a saved list shorter than six leaves the rest untaken. Extra
    // entries are ignored.
    m_UsePieces = {};
    for (size_t i = 0; i < usable.size() && i < m_UsePieces.size(); ++i) {
        m_UsePieces[i] = usable[i];
    }
    return true;
}

void TangramPP::SaveState(XmlNode& popupElement) const
{
    XmlNode* element = AppendStateElement(popupElement);
    KavellEngine::WriteBoolMember(kWasWinMember, m_WasWin, element);
    KavellEngine::WriteBoolVectorMember(std::vector<bool>(m_UsePieces.begin(), m_UsePieces.end()), kUsePiecesMember, element);
}

void TangramPP::Reset()
{
    m_UsePieces = {};
}

Tangrams* TangramPP::GetBoard() const
{
    return InstanceAs<Tangrams>(m_Board);
}

void TangramPP::OnPopupFrame(int32_t)
{
    const Popup* owner = GetOwnerPopup();
    // Looked up again at every frame report, so the handle follows the popup's current content.
    m_Board = owner ? owner->FindChildByPath(String(u"logic")) : WeakHandle();
    if (Tangrams* board = GetBoard()) {
        // Start must come first, as its first run clears the usable flags. Later runs return at
        // once, and the call below then just refreshes the flags.
        board->Start();
        board->SetUsablePieces(m_UsePieces);
    }
}

void TangramPP::OnAction(PopupAction& action, Puzzle*)
{
    // Once won, further actions change nothing, so a repeated "SOLVED" does not move the logic
    // popup again.
    if (m_WasWin) {
        return;
    }
    if (action.m_EventName == kSolvedEvent) {
        m_WasWin = true;
        const Popup* owner = GetOwnerPopup();
        Puzzle* puzzle = owner ? owner->GetPuzzle() : nullptr;
        if (ScenePopup* logic = puzzle ? puzzle->FindScenePopup(String(u"pause_logic_spopup")) : nullptr) {
            // Frames count from 0, so this is the second one.
            logic->GotoFrame(1);
        }
    } else if (action.m_EventName == kTakenEvent) {
        TakePiece(action);
    }
}

void TangramPP::TakePiece(const PopupAction& action)
{
    // The zone that ran the action names the piece, not the zone it disabled.
    const int32_t piece = action.m_Zone ? PieceOfZone(action.m_Zone->GetId()) : 0;
    if (piece == 0) {
        return;
    }
    // Zone numbers run from 1 and the array from 0. Taking the same piece twice has no further
    // effect.
    m_UsePieces[static_cast<size_t>(piece - 1)] = true;
    // If there is no board yet, the flag stays here and reaches it with the next OnPopupFrame.
    if (Tangrams* board = GetBoard()) {
        board->SetUsablePieces(m_UsePieces);
    }
    const Popup* owner = GetOwnerPopup();
    if (IPuzzleBoard* board = owner ? owner->GetBoard() : nullptr) {
        board->ShowBalloonOnce(String(u"Game_TangramsBalloon"), 6, 100, 40);
    }
}

} // namespace Petalwick
