/*
 * Plays the switch puzzle of the repair machine. SetUp finds the parts when the container is
 * ready, and Resume, called by the panel, must follow to supply a target and make the machine
 * active. Each switch change updates the sum of the switches that are on; a match counts a hit and
 * draws the next target, until the last hit starts a countdown that OnUpdate runs down to
 * FinishRepair. Target and hits go to the panel whenever they are set, so the save follows the
 * play.
 */
#include "game/minigames/RepairMachinePuzzle.h"

#include "engine/core/Format.h"
#include "engine/scene/CheckBox.h"
#include "game/minigames/CasinoHost.h"
#include "game/minigames/GamePopup.h"
#include "game/minigames/RepairMachinePanel.h"
#include "game/minigames/bindings/MinigameBindings.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Popup.h"
#include "game/scenes/Puzzle.h"
#include "game/shell/GameSound.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/SceneInfo.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(RepairMachinePuzzle, KavellEngine::Container, u"RepairMachinePuzzle",
                                &RegisterRepairMachinePuzzleScript)

namespace {

// The countdown takes this fixed step per update and measures no real time, so two seconds means
// about 120 updates.
constexpr float kStepSeconds = 1.0f / 60.0f;

void ShowPartFrame(const WeakHandle& handle, uint32_t frame)
{
    if (auto* movie = InstanceAs<KavellEngine::Instance_Movie>(handle)) {
        movie->SetFrame(frame);
    }
}

} // namespace

void RepairMachinePuzzle::OnReady(const WeakHandle& handle)
{
    Container::OnReady(handle);
    // Events of other instances can arrive here too; only the machine's own may set it up, as
    // SetUp clears the switches and the progress.
    if (handle == GetHandle() && GetName() == kInstanceName) {
        SetUp();
    }
}

void RepairMachinePuzzle::OnUpdate(const WeakHandle& handle)
{
    if (handle == GetHandle() && GetName() == kInstanceName) {
        Update();
    }
}

void RepairMachinePuzzle::SetUp()
{
    m_Active = false;
    m_On.fill(false);
    for (int32_t i = 0; i < kRepairSwitchCount; ++i) {
        m_Switches[static_cast<size_t>(i)] = FindDescendant(KavellEngine::Format(u"switch_button_%d", i));
    }
    m_FinishDelay = kFinishSeconds;
    // Assigned directly and not through SetTarget and SetProgress, which would report the zeros to
    // the panel and wipe the values Resume is about to get from it.
    m_Target = 0;
    m_Steps = 0;
    m_FinishPending = false;
    auto* bar = InstanceAs<KavellEngine::Instance_Movie>(FindDescendant(String(u"rm_progress_bar")));
    for (int32_t i = 0; i < kRepairSteps; ++i) {
        // Without the bar the handles stay empty, and ShowPartFrame skips them.
        m_ProgressParts[static_cast<size_t>(i)] =
            bar ? bar->FindDescendant(KavellEngine::Format(u"pb_part_%d", i)) : WeakHandle();
    }
    m_TargetNumber = FindDescendant(String(u"target_number"));
    auto* target = InstanceAs<KavellEngine::Instance_Movie>(m_TargetNumber);
    m_Ones = target ? target->FindDescendant(String(u"digit1")) : WeakHandle();
    m_Tens = target ? target->FindDescendant(String(u"digit2")) : WeakHandle();
    for (const WeakHandle& shown : {m_TargetNumber, m_Ones, m_Tens}) {
        if (auto* instance = shown.GetAs<KavellEngine::Instance_Base>()) {
            instance->SetVisible(true);
        }
    }
}

void RepairMachinePuzzle::Resume(int32_t target, int32_t steps)
{
    // An active machine keeps its own target and switches, so a later frame change of the popup
    // does not disturb a round in progress.
    if (!m_Active) {
        // A target no switches can make (none kept, or a record starting afresh at 0) gets a
        // goal drawn, so the puzzle can be solved.
        if (!IsRepairTargetReachable(target)) {
            // The kept hits are dropped along with the unusable target, since NewGoal starts the
            // progress at 0.
            NewGoal();
            return;
        }
        SetTarget(target);
        SetProgress(steps);
        SetActive();
    }
    // A machine kept with all its hits made has no round left to play, so it goes straight to the
    // closing countdown.
    if (m_Steps >= kRepairSteps) {
        m_FinishPending = true;
    }
}

void RepairMachinePuzzle::NewGoal()
{
    PlayGameSound(u"repair_machine_new_goal_appears");
    PickTarget();
    SetProgress(0);
    m_Active = true;
}

void RepairMachinePuzzle::PickTarget()
{
    // The switches go off before the new target is set; left on, their values would count towards
    // the next sum.
    for (int32_t i = 0; i < kRepairSwitchCount; ++i) {
        if (!m_On[static_cast<size_t>(i)]) {
            continue;
        }
        m_On[static_cast<size_t>(i)] = false;
        if (KavellEngine::CheckBox* box = GetSwitch(i)) {
            box->SetChecked(false);
            box->SetFrame(0);
        }
    }
    SetTarget(DrawRepairTarget(m_PreviousTarget));
}

void RepairMachinePuzzle::SetTarget(int32_t target)
{
    m_Target = target;
    // Remembered so that the next draw can avoid repeating this target.
    m_PreviousTarget = target;
    ReportTarget();
    ShowTarget();
}

void RepairMachinePuzzle::SetProgress(int32_t steps)
{
    m_Steps = steps;
    ReportProgress();
    ShowProgress();
}

void RepairMachinePuzzle::ReportTarget()
{
    if (RepairMachinePanel* panel = GameHost<RepairMachinePanel>(*this)) {
        panel->SetTargetNumber(m_Target);
    }
}

void RepairMachinePuzzle::ReportProgress()
{
    if (RepairMachinePanel* panel = GameHost<RepairMachinePanel>(*this)) {
        panel->SetSteps(m_Steps);
    }
}

void RepairMachinePuzzle::ShowTarget() const
{
    // A target of 19 shows frames 1 and 9; a target of 8 has no tens, so the tens digit shows the
    // blank frame and the ones digit frame 8.
    const int32_t tens = m_Target / 10;
    ShowPartFrame(m_Tens, tens == 0 ? kBlankDigit : static_cast<uint32_t>(tens % 10));
    ShowPartFrame(m_Ones, static_cast<uint32_t>(m_Target % 10));
}

void RepairMachinePuzzle::ShowProgress() const
{
    // Lights the parts below the count and turns none off; the second bound keeps a larger count
    // inside the array.
    for (int32_t i = 0; i < kRepairSteps && i < m_Steps; ++i) {
        ShowPartFrame(m_ProgressParts[static_cast<size_t>(i)], 1);
    }
}

KavellEngine::CheckBox* RepairMachinePuzzle::GetSwitch(int32_t index) const
{
    return InstanceAs<KavellEngine::CheckBox>(m_Switches[static_cast<size_t>(index)]);
}

int32_t RepairMachinePuzzle::SumOn() const
{
    int32_t sum = 0;
    for (int32_t i = 0; i < kRepairSwitchCount; ++i) {
        sum += m_On[static_cast<size_t>(i)] ? kRepairSwitchValues[static_cast<size_t>(i)] : 0;
    }
    return sum;
}

void RepairMachinePuzzle::OnCheckBoxChanged(KavellEngine::CheckBox* checkBox)
{
    // Once all hits are made the switches no longer count, so nothing can score during the
    // countdown.
    if (checkBox && m_Steps < kRepairSteps) {
        OnSwitchButton(*checkBox);
    }
}

void RepairMachinePuzzle::OnSwitchButton(KavellEngine::CheckBox& checkBox)
{
    for (int32_t i = 0; i < kRepairSwitchCount; ++i) {
        if (checkBox.GetName() == KavellEngine::Format(u"switch_button_%d", i)) {
            ToggleSwitch(i);
            return;
        }
    }
}

// Flips one switch and scores if the sum now equals the target. With a target of 19, switch 0
// alone gives 4 and nothing happens; adding switch 1 gives 4 + 15 = 19, a hit. Turning a switch
// off can score as well, since only the resulting sum matters.
void RepairMachinePuzzle::ToggleSwitch(int32_t index)
{
    if (index < 0 || index >= kRepairSwitchCount) {
        return;
    }
    m_On[static_cast<size_t>(index)] = !m_On[static_cast<size_t>(index)];
    if (SumOn() != m_Target) {
        return;
    }
    // The count before the hit is the index of the next dark part: with 2 hits made, part 2 lights
    // and the count becomes 3.
    ShowPartFrame(m_ProgressParts[static_cast<size_t>(std::min(m_Steps, kRepairSteps - 1))], 1);
    SetProgress(m_Steps + 1);
    if (m_Steps >= kRepairSteps) {
        PlayGameSound(u"repair_machine_puzzle_completed");
        // The repaired machine needs no more help.
        if (IPuzzleBoard* board = GetHostBoard(*this)) {
            if (SceneInfo* scene = board->GetScene()) {
                scene->m_BttnType = 2;
            }
            board->UpdatePanelHelpButtons();
        }
        // No new target is drawn after the last hit; the countdown runs and then closes the popup.
        m_FinishPending = true;
    } else {
        PlayGameSound(u"repair_machine_goal_completed");
        PickTarget();
    }
}

void RepairMachinePuzzle::Update()
{
    if (m_FinishPending) {
        UpdateFinishDelay();
    }
}

void RepairMachinePuzzle::UpdateFinishDelay()
{
    m_FinishDelay -= kStepSeconds;
    if (m_FinishDelay <= 0.0f) {
        m_FinishDelay = 0.0f;
        // Cleared before finishing, so later updates do not finish the repair again.
        m_FinishPending = false;
        FinishRepair();
    }
}

void RepairMachinePuzzle::FinishRepair()
{
    // The puzzle is reached through the popup, so the table is looked up before the popup closes.
    Popup* popup = GamePopup(*this);
    Puzzle* puzzle = popup ? popup->GetPuzzle() : nullptr;
    if (Popup* table = puzzle ? puzzle->FindAnyPopup(String(u"PerfectMatch_spopup")) : nullptr) {
        table->GotoFrame(0);
    }
    if (popup) {
        popup->Close();
    }
    CloseTableAndWin(*this);
}

} // namespace Petalwick
