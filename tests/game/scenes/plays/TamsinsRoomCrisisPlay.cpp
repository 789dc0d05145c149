/*
 * Wins the room by finding its panel's listed zones in the popup, and waits for the escape only if
 * that succeeded.
 */
#include "tests/game/scenes/plays/TamsinsRoomCrisisPlay.h"

#include "tests/game/scenes/plays/LocationPlay.h"

namespace KavellTest {

bool PlayTamsinsRoomCrisis(GameDriver& game)
{
    return FindListedZones(game, "tamsins_room_crisis_panel", "bride_things_spopup") &&
           EscapeWon(game, u"tamsins_room_crisis");
}

} // namespace KavellTest
