#include "tests/game/scenes/plays/LobbyKeysPlay.h"

#include "tests/game/scenes/plays/LocationPlay.h"

namespace KavellTest {

bool PlayLobbyKeys(GameDriver& game)
{
    if (!ClickLocationZones(game, "lobby_keys_spopup", NumberedZones("H_4_Key_", 19))) {
        return false;
    }
    // The last key wins the escape scene, which goes back at once: its board is won on the way.
    return ClickLocationZone(game, "lobby_keys_spopup", "H_4_Key_20") &&
           EscapeWon(game, u"lobby_keys");
}

} // namespace KavellTest
