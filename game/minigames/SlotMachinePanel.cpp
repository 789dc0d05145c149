/*
 * Loads and saves the two bet limits inherited from BetContainer as XML members, using the same
 * names both ways so that a saved panel reads back.
 */
#include "game/minigames/SlotMachinePanel.h"

#include "engine/core/SerialMembers.h"
#include "game/minigames/bindings/CasinoBindings.h"
#include "game/shell/RecordMembers.h"

namespace Petalwick {

using KavellEngine::String;

KAVELL_IMPLEMENT_INSTANCE_CLASS(SlotMachinePanel, PopupPanel, u"SlotMachinePanel", &RegisterSlotMachinePanelScript)

void SlotMachinePanel::ReadMembers(const KavellEngine::XmlNode& element)
{
    KavellEngine::ReadIntMember(m_MinBet, String(u"m_MinBet"), Member(element, u"m_MinBet"));
    KavellEngine::ReadIntMember(m_MaxBet, String(u"m_MaxBet"), Member(element, u"m_MaxBet"));
    // Runs after both reads, so the check works on the pair and not on one new limit beside an old
    // one.
    ValidateBets();
}

void SlotMachinePanel::WriteMembers(KavellEngine::XmlNode& element) const
{
    KavellEngine::WriteIntMember(m_MinBet, String(u"m_MinBet"), &element);
    KavellEngine::WriteIntMember(m_MaxBet, String(u"m_MaxBet"), &element);
}

} // namespace Petalwick
