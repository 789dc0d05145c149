/*
 * Sets up a single count of twenty "H_4_Key" finds for CounterLocation and passes the win to the
 * puzzle's board, doing nothing without a puzzle or board.
 */
#include "game/scenes/Lobby2.h"

#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/bindings/LocationBindings.h"
#include "game/shell/SceneInfo.h"

namespace Petalwick {

KAVELL_IMPLEMENT_INSTANCE_CLASS(Lobby2, PopupPanel, u"Lobby2", &RegisterLobby2Script)

Lobby2::Lobby2() : CounterLocation({{u"m_Keys", u"H_4_Key", u"keys", 20}}, 20, nullptr, false) {}

void Lobby2::Win(Puzzle* puzzle)
{
    if (IPuzzleBoard* board = puzzle ? puzzle->GetBoard() : nullptr) {
        board->WinScene();
    }
}

} // namespace Petalwick
