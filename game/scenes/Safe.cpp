/*
 * Decides what a click in the safe's close-up does. Clicks other than the handle's go on to
 * CombinationCloseUp, while the handle compares the wheels with 4, 0, 7 and either moves the popup
 * on or replays its own movie.
 */
#include "game/scenes/Safe.h"

#include "engine/scene/Button.h"
#include "game/scenes/Popup.h"
#include "game/scenes/bindings/CloseUpBindings.h"
#include "game/shell/GameSound.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::String;

KAVELL_IMPLEMENT_INSTANCE_CLASS(Safe, KavellEngine::Panel, u"Safe", &RegisterSafeScript)

Safe::Safe()
    : CombinationCloseUp({3, 0, u"safe_keyboard", u"click_number_", kTurnSpeed, nullptr}, {4, 0, 7})
{
}

void Safe::OnButtonClicked(KavellEngine::Button* button)
{
    if (!button || button->GetName() != kHandleButton) {
        CombinationCloseUp::OnButtonClicked(button);
        return;
    }
    if (m_Wheels.Shows(m_Combination)) {
        if (Popup* popup = GetPopup()) {
            popup->GotoFrame(1);
        }
        // Returns even without a popup, so a right combination never jiggles the handle.
        return;
    }
    if (auto* handle = InstanceAs<KavellEngine::Instance_Movie>(FindDescendant(String(u"safe_handle")))) {
        handle->SetFrame(0);
        handle->SetFrameMultiplier(kTurnSpeed);
        handle->SetPlaying(true);
    }
}

} // namespace Petalwick
