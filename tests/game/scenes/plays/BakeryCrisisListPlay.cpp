/*
 * Gathers all zone names into one list, clicks them in that order and then asks for the win.
 */
#include "tests/game/scenes/plays/BakeryCrisisListPlay.h"

#include "tests/game/scenes/plays/LocationPlay.h"

namespace KavellTest {

bool PlayBakeryCrisisList(GameDriver& game)
{
    constexpr char kPopup[] = "bakety_crisis_items_spopup";
    std::vector<std::string> zones = {"belt",  "button", "cake_base_piece", "chain", "collar", "curtain_piece",
                                      "glasses", "microphone", "ring", "shoe", "sleeve", "strap"};
    // Two groups of three give six pieces, and the two ornaments added after the loop make eight.
    for (const char* group : {"cream_", "guitar_"}) {
        for (const std::string& piece : NumberedZones(group, 3)) {
            zones.push_back(piece);
        }
    }
    zones.push_back("ornament_1");
    zones.push_back("ornament_2");
    return ClickLocationZones(game, kPopup, zones) && LocationWon(game);
}

} // namespace KavellTest
