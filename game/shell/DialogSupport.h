#pragma once

#include <cstdint>

namespace KavellEngine {
class Screen;
}

namespace Petalwick {

// The width of a scene's side panel: a dialog shown during a scene is centred on the part of
// the display right of it.
constexpr int32_t kScenePanelWidth = 200;

// Centres the screen beside the scene's panel while a scene runs, on the whole display
// otherwise; takes effect when the screen opens.
void SetDialogCentringOrigin(KavellEngine::Screen& screen);

// The screen of that name from the screen manager, made and opening when it was not there;
// null when there is no such screen.
KavellEngine::Screen* ShowDialog(const char16_t* name);

// A dialog whose definition lacks a widget it works with says so in the log and closes, so
// the player is never left in a dialog that cannot work.
void CloseForMissingWidget(KavellEngine::Screen& dialog, const char16_t* widget);

} // namespace Petalwick
