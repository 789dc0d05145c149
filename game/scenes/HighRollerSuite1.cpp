/*
 * Turns panel events into counted gifts and letters: a name that matches a counter first takes its
 * zone out of hinting, then goes on to Collect.
 */
#include "game/scenes/HighRollerSuite1.h"

#include "game/scenes/PopupAction.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/bindings/LocationBindings.h"

namespace Petalwick {

KAVELL_IMPLEMENT_INSTANCE_CLASS(HighRollerSuite1, PopupPanel, u"HighRollerSuite1", &RegisterHighRollerSuite1Script)

HighRollerSuite1::HighRollerSuite1()
    : CounterLocation({{u"m_Gifts", u"gift_", u"gifts", 10}, {u"m_Letters", u"thank_you_card_", u"letters", 5}}, 15,
                      nullptr, false)
{
}

void HighRollerSuite1::OnPanelEvent(std::unique_ptr<PopupAction> action, Puzzle* puzzle)
{
    if (!action) {
        return;
    }
    const KavellEngine::String& name = action->m_EventName;
    if (m_Counters.Match(name) != CollectionCounters::kNoKind && puzzle) {
        if (PopupActiveZone* zone = puzzle->FindActiveZone(name, true)) {
            zone->SetHintable(false);
        }
    }
    // Names that match no counter come here too, as does a matched name without a puzzle or a
    // zone.
    Collect(name);
}

} // namespace Petalwick
