/*
 * Runs the pipe wiring puzzle of a popup: it holds one state per piece, turns a piece when a click
 * event names it, and compares the whole array with the target. Loading or resetting fills the
 * states, and each popup frame looks up the grid and pushes the states to it. Clicks then follow
 * one path: turn, redraw, check for completion. Once the win flag is set, clicks and further
 * checks do nothing until a reset or a load clears it.
 */
#include "game/minigames/PipesPP.h"

#include <algorithm>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SerialMembers.h"
#include "engine/core/XmlNode.h"
#include "game/minigames/Pipes.h"
#include "game/minigames/bindings/MinigameBindings.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupAction.h"
#include "game/shell/Game.h"
#include "game/shell/GameSound.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::WeakHandle;
using KavellEngine::XmlNode;

KAVELL_IMPLEMENT_INSTANCE_CLASS(PipesPP, PopupPanel, u"PipesPP", &RegisterPipesPPScript)

namespace {

const String kPositionMember(u"m_Position");
const String kWasWinMember(u"m_WasWin");
constexpr int32_t kMostTurns = 3;
// The popup's frame (0-based) once the alarm is off.
constexpr int32_t kDisabledFrame = 2;

} // namespace

bool PipesPP::LoadState(const XmlNode& element)
{
    // An element without children holds no saved wiring, so a fresh one is drawn.
    if (element.GetChildren().empty()) {
        Reset();
        return true;
    }
    std::vector<int32_t> saved;
    KavellEngine::ReadIntVectorMember(saved, kPositionMember, &element);
    bool wasWin = false;
    KavellEngine::ReadBoolMember(wasWin, kWasWinMember, element.FindChild(kWasWinMember));
    // A saved wiring that is not one state per piece starts afresh.
    const bool whole = saved.size() == m_Position.size() &&
                       std::all_of(saved.begin(), saved.end(), [](int32_t state) { return state >= 0 && state < kPipeStateCount; });
    if (!whole) {
        Reset();
        return true;
    }
    // Both members are taken over only after the check, so a rejected record cannot leave a won
    // flag beside a fresh wiring.
    std::copy(saved.begin(), saved.end(), m_Position.begin());
    m_WasWin = wasWin;
    return true;
}

void PipesPP::SaveState(XmlNode& popupElement) const
{
    XmlNode* element = AppendStateElement(popupElement);
    KavellEngine::WriteIntVectorMember(std::vector<int32_t>(m_Position.begin(), m_Position.end()), kPositionMember, element);
    KavellEngine::WriteBoolMember(kWasWinMember, m_WasWin, element);
}

void PipesPP::Reset()
{
    m_WasWin = false;
    const PipeStates& target = PipesTarget();
    // Starting from the target and only turning pieces keeps the wiring solvable, since further
    // turns bring each piece back round.
    for (size_t i = 0; i < m_Position.size(); ++i) {
        int32_t state = target[i];
        for (uint32_t turn = KavellEngine::RandomInt(kMostTurns); turn > 0; --turn) {
            state = RotatePipeState(state);
        }
        m_Position[i] = state;
    }
}

void PipesPP::OnPopupFrame(int32_t)
{
    const Popup* owner = GetOwnerPopup();
    // Looked up again on each frame, because the grid may exist on some frames only; without it
    // the handle is empty and Redraw does nothing.
    m_Grid = owner ? owner->FindChildByPath(String(u"safe_alarm_logic")) : WeakHandle();
    Redraw();
}

void PipesPP::Redraw()
{
    if (auto* grid = InstanceAs<Pipes>(m_Grid)) {
        grid->SetPieceStates(std::vector<int32_t>(m_Position.begin(), m_Position.end()));
    }
}

void PipesPP::OnAction(PopupAction& action, Puzzle*)
{
    int32_t piece = 0;
    // A won puzzle ignores clicks, and events that are not pipe clicks leave the states alone.
    if (m_WasWin || !ParsePipeClickEvent(action.m_EventName, piece)) {
        return;
    }
    int32_t& state = m_Position[static_cast<size_t>(piece)];
    state = RotatePipeState(state);
    if (Game* game = Game::Get()) {
        game->NotifyGoodAction();
    }
    Redraw();
    if (Popup* owner = GetOwnerPopup()) {
        CheckCompletion(*owner);
    }
}

void PipesPP::CheckCompletion(Popup& popup)
{
    if (m_WasWin || !IsHostBoardSetUp(popup) || m_Position != PipesTarget()) {
        return;
    }
    // Set before the frame changes, so a completion check made during the change stops at the
    // first test and the sound plays once.
    m_WasWin = true;
    popup.GotoFrame(kDisabledFrame);
    PlayGameSound(u"alarm_disabled");
}

} // namespace Petalwick
