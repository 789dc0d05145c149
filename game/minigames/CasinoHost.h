#pragma once

#include <cstdint>

namespace KavellEngine {
class Instance_Base;
}

namespace Petalwick {

class IPuzzleBoard;

// What the casino's games reach through the popup that hosts them (GamePopup): the scene board of
// its puzzle, and the player's money.

IPuzzleBoard* GetHostBoard(const KavellEngine::Instance_Base& game);

// Adds a signed amount to the money of the host board's player, which never goes below 0, and the
// scene's side panel shows the new amount; with effect the scene board celebrates a gain.
void ChangeHostCredits(const KavellEngine::Instance_Base& game, int32_t amount, bool withEffect);
// The money of the host board's player; 0 without one.
int32_t GetHostCredits(const KavellEngine::Instance_Base& game);

// The game is over for this scene: its hosting popup closes.
void CloseMinigamePopup(const KavellEngine::Instance_Base& game);

// The casino's table closes (its scene popup "Table_spopup" to its last frame, with the cards'
// effect on the board) and the scene is won.
void CloseTableAndWin(const KavellEngine::Instance_Base& game);

} // namespace Petalwick
