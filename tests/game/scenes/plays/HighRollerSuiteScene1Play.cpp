/*
 * Clicks the numbered gifts and then the cards in the same popup; a failure among the gifts leaves
 * the cards untouched.
 */
#include "tests/game/scenes/plays/HighRollerSuiteScene1Play.h"

#include "tests/game/scenes/plays/LocationPlay.h"

namespace KavellTest {

bool PlayHighRollerSuiteScene1(GameDriver& game)
{
    constexpr char kPopup[] = "high_roller_suite_scene_1_spopup";
    return ClickLocationZones(game, kPopup, NumberedZones("gift_", 10)) &&
           ClickLocationZones(game, kPopup, NumberedZones("thank_you_card_", 5)) && LocationWon(game);
}

} // namespace KavellTest
