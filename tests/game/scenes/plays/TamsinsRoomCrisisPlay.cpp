#include "tests/game/scenes/plays/TamsinsRoomCrisisPlay.h"

#include "game/scenes/Board.h"
#include "tests/game/scenes/plays/LocationPlay.h"

namespace KavellTest {

bool PlayTamsinsRoomCrisis(GameDriver& game)
{
    const Petalwick::Board* board = game.GetBoard();
    return FindListedZones(game, "tamsins_room_crisis_panel", "bride_things_spopup") &&
           (LocationWon(game) || game.GetBoard() != board);
}

} // namespace KavellTest
