#pragma once

namespace Petalwick {

class Popup;
class PopupAction;
class PopupActiveZone;

// Runs one action of a popup's script for the popup, with the zone that owns it (null for frame
// and rule actions). An action that runs to its end becomes complete; one whose target names
// nothing, where its event says so, stops early and stays incomplete, so that it may run again.
void ExecutePopupAction(PopupAction& action, PopupActiveZone* zone, Popup* popup);

} // namespace Petalwick
