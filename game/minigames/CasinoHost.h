#pragma once

#include <cstdint>

namespace KavellEngine {
class Instance_Base;
}

namespace Petalwick {

class CasinoLogicPanel;
class IPuzzleBoard;
class Puzzle;

// What the casino's games reach through the popup that hosts them (GamePopup): the scene board of
// its puzzle, and the player's money.

IPuzzleBoard* GetHostBoard(const KavellEngine::Instance_Base& game);

// Adds a signed amount to the money of the host board's player, which never goes below 0, and the
// scene's side panel shows the new amount; with effect the scene board celebrates a gain.
void ChangeHostCredits(const KavellEngine::Instance_Base& game, int32_t amount, bool withEffect);
// The money of the host board's player; 0 without one.
int32_t GetHostCredits(const KavellEngine::Instance_Base& game);

// The logic panel of the casino scene whose puzzle that is (the panel of "CasinoLogic_spopup"),
// or null.
CasinoLogicPanel* FindCasinoLogicPanel(const Puzzle* puzzle);

// A game starting at the table takes away the effects that waited on the logic popup for it.
void RemoveCasinoLogicEffects(const KavellEngine::Instance_Base& game);

// The game is over for this scene: the scene's casino logic counts it as finished and closes
// its popup; a scene without that logic only closes the popup.
void CloseMinigamePopup(const KavellEngine::Instance_Base& game);

// The casino's table closes (its scene popup "Table_spopup" to its last frame, with the cards'
// effect on the board) and the scene is won.
void CloseCasinoTableAndWin(Puzzle* puzzle, IPuzzleBoard* board);
void CloseTableAndWin(const KavellEngine::Instance_Base& game);

} // namespace Petalwick
