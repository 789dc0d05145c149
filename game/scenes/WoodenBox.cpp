/*
 * Opens the box when its reels show the combination: each wheel stop compares all the reels, then
 * plays the sound, starts the popup's animation and changes the puzzle's message.
 */
#include "game/scenes/WoodenBox.h"

#include "game/scenes/Popup.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/bindings/CloseUpBindings.h"
#include "game/shell/GameSound.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::String;

KAVELL_IMPLEMENT_INSTANCE_CLASS(WoodenBox, KavellEngine::Panel, u"WoodenBox", &RegisterWoodenBoxScript)

WoodenBox::WoodenBox()
    : CombinationCloseUp({3, 1, u"keyboard", u"", kTurnSpeed, u"reel_rotates"}, {3, 1, 6})
{
    m_WatchesWheels = true;
}

void WoodenBox::OnWheelStopped(const String&)
{
    if (!m_Wheels.Shows(m_Combination)) {
        return;
    }
    // Played before the popup is looked up, so it sounds even when there is no popup to animate.
    PlayGameSound(u"box_opens");
    Popup* popup = GetPopup();
    if (!popup) {
        return;
    }
    popup->StartAnimation(false, kOpeningSpeed);
    if (Puzzle* puzzle = popup->GetPuzzle()) {
        puzzle->ChangeMessage(String(u"|S|MSG|It's open! The list must be inside.|"), String(), String(u"click_wooden_box"));
    }
}

} // namespace Petalwick
