#include "tests/game/scenes/plays/TheaterScene3LocPlay.h"

#include "game/scenes/Board.h"
#include "tests/game/scenes/plays/LocationPlay.h"

namespace KavellTest {

bool PlayTheaterScene3Loc(GameDriver& game)
{
    const Petalwick::Board* board = game.GetBoard();
    return FindListedZones(game, "theater_scene_3_loc_panel", "wings_spopup") &&
           (LocationWon(game) || game.GetBoard() != board);
}

} // namespace KavellTest
