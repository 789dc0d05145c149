/*
 * Turns the paths of instances into clicks and drags at the centre of their bounds. Opening and
 * closing a close-up is judged by the puzzle's current popup a few steps later, not by the click
 * alone.
 */
#include "tests/game/scenes/plays/PuzzleMoves.h"

#include "game/scenes/Board.h"
#include "game/scenes/Puzzle.h"

namespace KavellTest {

void CentreOf(GameDriver& game, const std::string& path, int& x, int& y)
{
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    // A path that finds nothing leaves all four bounds at zero, so the result is (0, 0) and the
    // caller gets no sign of it.
    if (KavellEngine::Instance_Base* instance = game.Find(path)) {
        instance->GetBounds(left, top, right, bottom);
    }
    x = static_cast<int>((left + right) / 2);
    y = static_cast<int>((top + bottom) / 2);
}

void DragOnto(GameDriver& game, const std::string& from, const std::string& to)
{
    int fromX = 0;
    int fromY = 0;
    int toX = 0;
    int toY = 0;
    CentreOf(game, from, fromX, fromY);
    CentreOf(game, to, toX, toY);
    game.Drag(fromX, fromY, toX, toY);
    game.Step(2);
}

bool OpenCloseUp(GameDriver& game, const std::string& item, const char16_t* popup)
{
    Petalwick::Puzzle* puzzle = game.GetBoard() ? game.GetBoard()->GetPuzzle() : nullptr;
    if (!puzzle || !game.ClickCentre(item)) {
        return false;
    }
    game.Step(2);
    // The first test rules out two nulls comparing equal, when no popup is open and none is found
    // by that name.
    return puzzle->GetCurrentPopup() && puzzle->GetCurrentPopup() == puzzle->FindPopup(KavellEngine::String(popup));
}

bool CloseCloseUp(GameDriver& game, const std::string& popup)
{
    const bool clicked = game.ClickCentre(popup + ".frame.cross");
    game.Step(2);
    return clicked && game.GetBoard() && !game.GetBoard()->GetPuzzle()->GetCurrentPopup();
}

} // namespace KavellTest
