/*
 * Plays a game of repeating a bell sequence, driven by a state machine. Clicks start a ring and
 * change the state, and the end of a bell's movie, heard in OnTimelineStop, moves the game on.
 * OnEnterState opens the controls only in kWaiting, so a new press has to wait until the last ring
 * is over.
 */
#include "game/scenes/TheaterBells.h"

#include "engine/core/Format.h"
#include "engine/core/StringUtil.h"
#include "engine/scene/Button.h"
#include "game/scenes/CloseUpAction.h"
#include "game/scenes/CloseUpNames.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Popup.h"
#include "game/scenes/bindings/CloseUpBindings.h"
#include "game/shell/GameSound.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/SceneInfo.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(TheaterBells, KavellEngine::Panel, u"TheaterBells", &RegisterTheaterBellsScript)

void TheaterBells::OnReady(const WeakHandle& handle)
{
    Panel::OnReady(handle);
    if (handle != GetHandle()) {
        return;
    }
    m_Turner = GetComponent(String(u"turner"));
    for (int32_t bell = 0; bell < kBellCount; ++bell) {
        m_Buttons[static_cast<size_t>(bell)] = GetComponent(KavellEngine::Format(u"button_%d", bell));
        m_Bells[static_cast<size_t>(bell)] = FindDescendant(KavellEngine::Format(u"bell_%d", bell));
        // Makes this panel the handler of the bell's movie, so that OnTimelineStop hears when a
        // ring ends.
        if (auto* movie = InstanceAs<KavellEngine::Instance_Movie>(m_Bells[static_cast<size_t>(bell)])) {
            movie->SetEventHandler(this);
        }
    }
    // Comes last because entering the state works on the turner and buttons looked up above.
    ChangeState(kWaiting);
}

void TheaterBells::OnButtonClicked(KavellEngine::Button* button)
{
    NotifyCloseUpAction();
    if (!button) {
        return;
    }
    if (button != m_Turner) {
        int32_t bell = 0;
        // Only names starting with "button_" and with an index from 0 to 3 count as bells, which
        // keeps the m_Bells lookup in range.
        if (!KavellEngine::StartsWith(button->GetName().View(), u"button_") ||
            !ParseIndexedName(button->GetName(), 2, 0, kBellCount - 1, bell)) {
            return;
        }
        Ring(bell);
        // Press comes first in the test, so the bell is recorded even when the puzzle is already
        // solved, while OnSolved runs once.
        if (m_Presses.Press(bell) && !m_Solved) {
            OnSolved();
        }
        ChangeState(kRinging);
        return;
    }
    // True only in kWaiting, so the turner does nothing during a demonstration or a ring.
    if (m_TurnerActive) {
        // Bells pressed before the demonstration must not count towards the answer after it.
        m_Presses.Clear();
        m_DemoPosition = 0;
        Ring(kSequence[0]);
        ChangeState(kDemonstration);
    }
}

void TheaterBells::OnTimelineStop(const WeakHandle& handle)
{
    auto* movie = InstanceAs<KavellEngine::Instance_Movie>(handle);
    // Stops of the panel's own timeline and of movies other than the bells must not advance the
    // game.
    if (!movie || handle == GetHandle() || !KavellEngine::StartsWith(movie->GetName().View(), u"bell_")) {
        return;
    }
    if (GetState() == kDemonstration) {
        // The click rang bell 2 at position 0; the first stop moves to 1 and rings bell 0, the
        // second to 2 and rings bell 3, and the third ends the demonstration.
        if (++m_DemoPosition < kBellSequenceLength) {
            Ring(kSequence[static_cast<size_t>(m_DemoPosition)]);
        } else {
            m_DemoPosition = 0;
            ChangeState(kWaiting);
        }
    } else if (GetState() == kRinging) {
        // The close-up ends once the solving bell has finished ringing.
        ChangeState(m_Solved ? kFinished : kWaiting);
    }
}

void TheaterBells::OnEnterState(int32_t state)
{
    m_TurnerActive = state == kWaiting;
    SetBellsEnabled(state == kWaiting);
    if (state == kWaiting) {
        ShowTurnerLabel(0);
    } else if (state == kDemonstration) {
        ShowTurnerLabel(1);
    } else if (state == kFinished) {
        // The turner and bells stay disabled here, as this is not kWaiting.
        if (Popup* popup = GetPopup()) {
            popup->GotoNextFrame();
        }
    }
}

void TheaterBells::Ring(int32_t bell)
{
    if (auto* movie = InstanceAs<KavellEngine::Instance_Movie>(m_Bells[static_cast<size_t>(bell)])) {
        movie->SetFrame(0);
        movie->SetFrameMultiplier(kRingSpeed);
        movie->SetPlaying(true);
    }
    // Bells count from 0 but their sounds from 1, so bell 0 plays "bell_1_rings".
    PlayGameSound(KavellEngine::Format(u"bell_%d_rings", bell + 1));
}

void TheaterBells::SetBellsEnabled(bool enabled)
{
    for (KavellEngine::Component* button : m_Buttons) {
        if (button) {
            button->SetEnabled(enabled);
        }
    }
}

void TheaterBells::ShowTurnerLabel(uint32_t frame)
{
    auto* label = m_Turner ? InstanceAs<KavellEngine::Instance_Movie>(m_Turner->FindDescendant(String(u"label"))) : nullptr;
    if (label) {
        label->SetFrame(frame);
    }
}

// Runs on the solving press itself, while the popup moves on only after that bell has rung out.
void TheaterBells::OnSolved()
{
    m_Solved = true;
    Popup* popup = GetPopup();
    IPuzzleBoard* board = popup ? popup->GetBoard() : nullptr;
    if (SceneInfo* scene = board ? board->GetScene() : nullptr) {
        // Written before the panel's help buttons are updated below, so that the update comes
        // after the change.
        scene->m_BttnType = 0;
    }
    if (board) {
        board->UpdatePanelHelpButtons();
    }
}

Popup* TheaterBells::GetPopup() const
{
    return KavellEngine::ReflectedCast<Popup>(GetParent());
}

} // namespace Petalwick
