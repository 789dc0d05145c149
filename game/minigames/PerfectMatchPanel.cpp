/*
 * Carries the table's three settings between the panel and its XML element. Only these three
 * numbers are handled here; nothing of the BetContainer part is read or written.
 */
#include "game/minigames/PerfectMatchPanel.h"

#include "engine/core/SerialMembers.h"
#include "game/minigames/bindings/CasinoBindings.h"
#include "game/shell/RecordMembers.h"

namespace Petalwick {

using KavellEngine::String;

KAVELL_IMPLEMENT_INSTANCE_CLASS(PerfectMatchPanel, PopupPanel, u"PerfectMatchPanel", &RegisterPerfectMatchPanelScript)

void PerfectMatchPanel::ReadMembers(const KavellEngine::XmlNode& element)
{
    // These names must stay the same as in WriteMembers; one changed on a single side would no
    // longer be found when a saved panel is read back.
    KavellEngine::ReadIntMember(m_CardSet, String(u"m_CardSet"), Member(element, u"m_CardSet"));
    KavellEngine::ReadIntMember(m_SneakPeakScore, String(u"m_SneakPeakScore"), Member(element, u"m_SneakPeakScore"));
    KavellEngine::ReadIntMember(m_LevelFinishBonus, String(u"m_LevelFinishBonus"), Member(element, u"m_LevelFinishBonus"));
}

void PerfectMatchPanel::WriteMembers(KavellEngine::XmlNode& element) const
{
    KavellEngine::WriteIntMember(m_CardSet, String(u"m_CardSet"), &element);
    KavellEngine::WriteIntMember(m_SneakPeakScore, String(u"m_SneakPeakScore"), &element);
    KavellEngine::WriteIntMember(m_LevelFinishBonus, String(u"m_LevelFinishBonus"), &element);
}

} // namespace Petalwick
