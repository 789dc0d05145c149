#pragma once

namespace Petalwick {

class Popup;

// Whether the scene board of the popup has finished setting its scene up, which the mini-game
// hosts wait for before they move the scene on. A board of another kind than the game's own
// (a test's) counts as set up.
bool IsHostBoardSetUp(const Popup& popup);

} // namespace Petalwick
