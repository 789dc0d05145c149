/*
 * Carries the repair machine's target and hit count between the save and the machine in the popup.
 * The machine reports changes through the setters, and each popup frame hands the numbers back to
 * it. Separately, the popup's open and close messages hide and show a glow on the board.
 */
#include "game/minigames/RepairMachinePanel.h"

#include "engine/core/SerialMembers.h"
#include "game/minigames/RepairMachinePuzzle.h"
#include "game/minigames/bindings/CasinoBindings.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Popup.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/RecordMembers.h"

namespace Petalwick {

using KavellEngine::String;

KAVELL_IMPLEMENT_INSTANCE_CLASS(RepairMachinePanel, PopupPanel, u"RepairMachinePanel", &RegisterRepairMachinePanelScript)

namespace {

const String kTargetNumber(u"m_TargetNumber");
const String kSteps(u"m_Steps");

} // namespace

void RepairMachinePanel::Reset()
{
    // No combination of switches makes 0, so the machine answers it by drawing a new goal.
    m_TargetNumber = 0;
    m_Steps = 0;
}

void RepairMachinePanel::ReadMembers(const KavellEngine::XmlNode& element)
{
    KavellEngine::ReadIntMember(m_TargetNumber, kTargetNumber, Member(element, u"m_TargetNumber"));
    KavellEngine::ReadIntMember(m_Steps, kSteps, Member(element, u"m_Steps"));
}

void RepairMachinePanel::WriteMembers(KavellEngine::XmlNode& element) const
{
    KavellEngine::WriteIntMember(m_TargetNumber, kTargetNumber, &element);
    KavellEngine::WriteIntMember(m_Steps, kSteps, &element);
}

void RepairMachinePanel::OnPopupFrame(int32_t)
{
    const Popup* owner = GetOwnerPopup();
    // A frame without the machine is passed over, and the kept numbers wait for one that has it.
    auto* machine = owner ? InstanceAs<RepairMachinePuzzle>(owner->FindDescendant(String(kPuzzleName))) : nullptr;
    if (machine) {
        machine->Resume(m_TargetNumber, m_Steps);
    }
}

void RepairMachinePanel::OnMessage(const String& message, KavellEngine::Container*)
{
    if (message == u"OnPopupDeactivate") {
        // The effect is spawned on the first close and afterwards only shown again, so repeated
        // closing does not pile up glows. If the handle has gone empty, a new one is spawned.
        if (auto* glow = m_Glow.GetAs<KavellEngine::Instance_Base>()) {
            glow->SetVisible(true);
        } else if (IPuzzleBoard* board = GetPuzzleBoard()) {
            m_Glow = SpawnShownEffect(board->GetBoardMovie(), u"kvr3_phone_active_cycle", 963.0f, 350.0f);
        }
    } else if (message == u"OnPopupActivate") {
        if (auto* glow = m_Glow.GetAs<KavellEngine::Instance_Base>()) {
            glow->SetVisible(false);
        }
    }
}

} // namespace Petalwick
