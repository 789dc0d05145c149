/*
 * Wins the scene when both the find list and the escape are done, reaching the board through the
 * popup's puzzle.
 */
#include "game/scenes/Theater3_loc.h"

#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Popup.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/bindings/LocationBindings.h"

namespace Petalwick {

KAVELL_IMPLEMENT_INSTANCE_CLASS(Theater3_loc, PopupPanel, u"Theater3_loc", &RegisterTheater3_locScript)

void Theater3_loc::CheckCompletion(Popup& popup)
{
    if (IsListDone() && IsEscapeDone()) {
        Win(popup.GetPuzzle());
    }
}

void Theater3_loc::Win(Puzzle* puzzle)
{
    if (IPuzzleBoard* board = puzzle ? puzzle->GetBoard() : nullptr) {
        board->WinScene();
    }
    // The count is cleared even if there was no board to tell.
    m_ItemsToFound = 0;
}

} // namespace Petalwick
