/*
 * Plays the stage around a nested visit to the wings, where a failed move ends the play.
 */
#include "tests/game/scenes/plays/TheaterScene3Play.h"

#include "tests/game/scenes/plays/LocationPlay.h"
#include "tests/game/scenes/plays/TheaterScene3LocPlay.h"

namespace KavellTest {

bool PlayTheaterScene3(GameDriver& game)
{
    if (!ClickLocationZones(game, "Theater3_spopup", {"prop_tuna_fish", "prop_card", "prop_clock", "prop_ice_cube",
                                                  "prop_domino", "prop_mugshot"})) {
        return false;
    }
    // The props alone must not have won the stage yet. The wings have to be entered before their
    // play, which expects its scene playing.
    return !LocationWon(game) && ClickLocationZone(game, "Theater3_spopup", "door") &&
           EnterLocationScene(game, u"theater_scene_3_loc") && PlayTheaterScene3Loc(game) &&
           ReturnWon(game, u"theater_scene_3");
}

} // namespace KavellTest
