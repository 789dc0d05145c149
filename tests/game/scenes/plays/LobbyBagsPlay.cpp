/*
 * Clicks four numbered zones for each of four owners, sixteen in all, from H_1_Orrin_bags_1 to
 * H_1_Your_bags_4, then reads the win.
 */
#include "tests/game/scenes/plays/LobbyBagsPlay.h"

#include "tests/game/scenes/plays/LocationPlay.h"

namespace KavellTest {

bool PlayLobbyBags(GameDriver& game)
{
    for (const char* owner : {"Orrin", "Tamsin", "Lenna", "Your"}) {
        if (!ClickLocationZones(game, "lobby_bags_spopup", NumberedZones(std::string("H_1_") + owner + "_bags_", 4))) {
            return false;
        }
    }
    return LocationWon(game);
}

} // namespace KavellTest
