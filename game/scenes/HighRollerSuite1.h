#pragma once

#include "game/scenes/CounterLocation.h"

namespace Petalwick {

// The suite's gifts and thank-you cards, reported by call_event_in_PP with the zone's id as the
// event name; a reported zone is no longer a hint's target. The popup's own rules win the scene.
class HighRollerSuite1 : public CounterLocation {
    KAVELL_DECLARE_INSTANCE_CLASS(HighRollerSuite1)

    HighRollerSuite1();

    void OnAction(PopupAction&, Puzzle*) override {}
    void OnPanelEvent(std::unique_ptr<PopupAction> action, Puzzle* puzzle) override;
    void CheckCompletion(Popup&) override {}

protected:
    void Win(Puzzle*) override {}
};

} // namespace Petalwick
