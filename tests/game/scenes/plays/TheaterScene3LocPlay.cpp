/*
 * Finds the zones listed on the wings' panel, then checks that the won scene is escaped.
 */
#include "tests/game/scenes/plays/TheaterScene3LocPlay.h"

#include "tests/game/scenes/plays/LocationPlay.h"

namespace KavellTest {

bool PlayTheaterScene3Loc(GameDriver& game)
{
    return FindListedZones(game, "theater_scene_3_loc_panel", "wings_spopup") &&
           EscapeWon(game, u"theater_scene_3_loc");
}

} // namespace KavellTest
