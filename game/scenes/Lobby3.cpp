/*
 * Counts to twenty letters through its base class and hands a win to the puzzle's board, doing
 * nothing when the puzzle or its board is null.
 */
#include "game/scenes/Lobby3.h"

#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/bindings/LocationBindings.h"
#include "game/shell/SceneInfo.h"

namespace Petalwick {

KAVELL_IMPLEMENT_INSTANCE_CLASS(Lobby3, PopupPanel, u"Lobby3", &RegisterLobby3Script)

Lobby3::Lobby3() : CounterLocation({{u"m_Letters", u"H_1_Announcement", u"letters", 20}}, 20, nullptr, false) {}

void Lobby3::Win(Puzzle* puzzle)
{
    if (IPuzzleBoard* board = puzzle ? puzzle->GetBoard() : nullptr) {
        board->WinScene();
    }
}

} // namespace Petalwick
