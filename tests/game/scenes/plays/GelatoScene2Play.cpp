/*
 * Answers the balloon, then hands the phrasebook and the flavours to the shared zone clicker as
 * one list.
 */
#include "tests/game/scenes/plays/GelatoScene2Play.h"

#include "tests/game/scenes/plays/LocationPlay.h"

namespace KavellTest {

bool PlayGelatoScene2(GameDriver& game)
{
    game.AnswerScreen("Game_EnterGelatoBalloon", 200);
    // The phrasebook stands first in the list, ahead of the flavours built below, as in banana's
    // flavor_banana_1.
    std::vector<std::string> zones = {"click_to_translate"};
    for (const char* flavour :
         {"banana", "cherry", "coffee", "grape", "kiwi", "lime", "peach", "pineapple", "pumpkin", "raspberry"}) {
        zones.push_back(std::string("flavor_") + flavour + "_1");
    }
    return ClickLocationZones(game, "gelato2_flavors_spopup", zones) && LocationWon(game);
}

} // namespace KavellTest
