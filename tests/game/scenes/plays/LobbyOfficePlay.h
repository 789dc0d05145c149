#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/GameDriver.h"

namespace KavellEngine {
class Instance_Base;
}

namespace Petalwick {
class HexiomBoard;
class HexiomGame;
class Popup;
class Tangrams;
}

namespace KavellTest {

// The office behind the lobby (scene "lobby_office", level 5), played as a player plays it: each
// corner's mini-game opened by its zone and played to its end with the mouse, then the lobby
// computer's login, which wins the scene. Each function starts with the office playing and no
// popup open, and leaves it so (the computer's wins the scene).

// Answers every balloon the game has opened or is about to open; false when one does not go.
bool AnswerBalloons(GameDriver& game);
// From the map at level 5, through the lobby into the office, until it takes clicks.
bool EnterLobbyOffice(GameDriver& game);
// Clicks a zone of the office and steps until the popup it opens is shown; null when it is not.
Petalwick::Popup* OpenOfficePopup(GameDriver& game, const std::string& zone, const char16_t* popup);
// Closes the open popup with its cross.
bool CloseOfficePopup(GameDriver& game, const std::string& popup);
// The centre of an instance's bounds, on the screen.
void ScreenCentre(KavellEngine::Instance_Base& instance, int& x, int& y);
// The order of cells that solves a Hexiom board: cell k takes what cell order[k] holds now;
// empty when no order does.
std::vector<int32_t> HexiomSolvingOrder(const Petalwick::HexiomBoard& board);

// Solves a Hexiom board by dragging its tiles onto each other; whether it was solved.
bool SolveHexiomBoard(GameDriver& game, Petalwick::HexiomGame& board);
// Drags a tangram piece (0 to 5) that has been taken up from where it lies onto its place in the
// outline.
void DragTangramPieceHome(GameDriver& game, Petalwick::Tangrams& board, int32_t piece);

// The elevator's three Hexiom boards, each solved by dragging tiles onto each other.
bool PlayOfficeElevator(GameDriver& game);
// The safe's alarm wiring, each piece turned until it stands as the wiring wants it.
bool PlayOfficeSafe(GameDriver& game);
// The archive's tangram lock: the pieces taken up from where they lie, then dragged into the
// outline.
bool PlayOfficeTangram(GameDriver& game);
// The shredder: its bin emptied, then its stripes swapped two at a time until the page is whole.
bool PlayOfficeShredder(GameDriver& game);
// The lobby computer: the squares set to the heart of the shredded page, the login, and its
// answer closed, which wins the office.
bool PlayOfficeComputer(GameDriver& game);

// Every corner of the office in turn, the computer last; whether the office was won.
bool PlayLobbyOffice(GameDriver& game);

} // namespace KavellTest
