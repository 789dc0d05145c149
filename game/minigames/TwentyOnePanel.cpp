/*
 * Loads and saves the panel's two table settings by member name; nothing here acts on them.
 */
#include "game/minigames/TwentyOnePanel.h"

#include "engine/core/SerialMembers.h"
#include "game/minigames/bindings/CasinoBindings.h"
#include "game/shell/RecordMembers.h"

namespace Petalwick {

using KavellEngine::String;

// PopupPanel is named as the base here and in the script binding, although the C++ class derives
// from LocationPanel.
KAVELL_IMPLEMENT_INSTANCE_CLASS(TwentyOnePanel, PopupPanel, u"TwentyOnePanel", &RegisterTwentyOnePanelScript)

void TwentyOnePanel::ReadMembers(const KavellEngine::XmlNode& element)
{
    // The names must match those in WriteMembers, or a saved number is not found again.
    KavellEngine::ReadIntMember(m_LevelFinishGoal, String(u"m_LevelFinishGoal"), Member(element, u"m_LevelFinishGoal"));
    KavellEngine::ReadIntMember(m_LevelFinishBonus, String(u"m_LevelFinishBonus"), Member(element, u"m_LevelFinishBonus"));
}

void TwentyOnePanel::WriteMembers(KavellEngine::XmlNode& element) const
{
    KavellEngine::WriteIntMember(m_LevelFinishGoal, String(u"m_LevelFinishGoal"), &element);
    KavellEngine::WriteIntMember(m_LevelFinishBonus, String(u"m_LevelFinishBonus"), &element);
}

} // namespace Petalwick
