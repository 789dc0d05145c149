/*
 * Looks through the popup's board to its movie: without a board the answer is no, and a movie that
 * is not a Board has no set-up to wait for.
 */
#include "game/minigames/HostSetUp.h"

#include "game/scenes/Board.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Popup.h"

namespace Petalwick {

bool IsHostBoardSetUp(const Popup& popup)
{
    IPuzzleBoard* board = popup.GetBoard();
    if (!board) {
        return false;
    }
    const auto* scene = dynamic_cast<const Board*>(&board->GetBoardMovie());
    return !scene || scene->IsSceneSetUp();
}

} // namespace Petalwick
