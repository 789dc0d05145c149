/*
 * Clicks three groups in the bakery's popup, then the recipe, which sits in a popup of its own.
 * The scene must be unwon before the recipe and won after it, so an early win fails too.
 */
#include "tests/game/scenes/plays/BakeryEggsPlay.h"

#include "tests/game/scenes/plays/LocationPlay.h"

namespace KavellTest {

bool PlayBakeryEggs(GameDriver& game)
{
    constexpr char kPopup[] = "bakery_eggs_spopup";
    if (!ClickLocationZones(game, kPopup, NumberedZones("H_1_Egg_", 6)) ||
        !ClickLocationZones(game, kPopup, NumberedZones("H_1_Chocolate_", 12)) ||
        !ClickLocationZones(game, kPopup, {"click_letter"})) {
        return false;
    }
    // Everything gathered, the recipe shows; it ends the scene.
    return !LocationWon(game) && ClickLocationZone(game, "fade_logic_spopup", "click_recipe") && LocationWon(game);
}

} // namespace KavellTest
