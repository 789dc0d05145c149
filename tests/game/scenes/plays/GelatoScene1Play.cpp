/*
 * Plays the first parlour in the order its phone call demands: eight flavours, the call, then the
 * two that are left. The call is followed by whether its screen is open, and the scene counts as
 * won only after the last flavours.
 */
#include "tests/game/scenes/plays/GelatoScene1Play.h"

#include "tests/game/scenes/plays/LocationPlay.h"

namespace KavellTest {

bool PlayGelatoScene1(GameDriver& game)
{
    constexpr char kPhone[] = "_dialogs.getato_phone_popup";
    constexpr char kButton[] = "_dialogs.getato_phone_popup.gelato_phone_OK_bttn";
    game.AnswerScreen("Game_EnterGelatoBalloon", 200);
    // Clicked one by one, so a flavour that fails ends the play before the next is tried.
    for (const char* flavour : {"apple", "blueberry", "chocolate", "lemon", "mango", "orange", "peanut", "pear"}) {
        if (!ClickLocationZones(game, "flavors_spopup", {std::string("flavor_") + flavour + "_1"})) {
            return false;
        }
    }
    // The call rings; its first press puts the face to rest, the second hangs up.
    if (!game.StepUntil([&] { return game.IsScreenOpen(kPhone); }, 200) || !game.ClickCentre(kButton)) {
        return false;
    }
    // Two steps keep the presses apart, so the second meets the phone after the first has been
    // handled.
    game.Step(2);
    if (!game.ClickCentre(kButton) || !game.StepUntil([&] { return game.Find(kPhone) == nullptr; }, 120)) {
        return false;
    }
    return ClickLocationZones(game, "flavors_spopup", {"flavor_strawberry_1", "flavor_vanilla_1"}) && LocationWon(game);
}

} // namespace KavellTest
