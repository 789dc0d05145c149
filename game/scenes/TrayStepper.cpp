/*
 * Counts down to a popup's next frame and gives tray pieces their hint zones.
 */
#include "game/scenes/TrayStepper.h"

#include <memory>

#include "engine/scene/CheckBox.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/PopupFrame.h"

namespace Petalwick {

bool TrayStepper::Step(Popup* popup)
{
    // The countdown drops only with a move pending and a popup present. Begin(2) gives 1, 0, -1,
    // so the third step moves on.
    if (!m_Pending || !popup || --m_Countdown >= 0) {
        return false;
    }
    m_Countdown = -1;
    m_Pending = false;
    popup->GotoNextFrame();
    return true;
}

void AddTrayHintZone(PopupFrame& frame, KavellEngine::CheckBox& piece)
{
    if (frame.FindZone(piece.GetName())) {
        return;
    }
    auto zone = std::make_unique<PopupActiveZone>(&frame);
    zone->SetId(piece.GetName());
    zone->SetHintable(true);
    zone->SetSaved(false);
    zone->Attach(piece.GetHandle());
    frame.AddZone(std::move(zone));
}

} // namespace Petalwick
