/*
 * Chains the purchase, the done button and the wait for the win with &&, so the first move that
 * fails ends the play with false.
 */
#include "tests/game/scenes/plays/ReceptionSiteScene1Play.h"

#include "tests/game/minigames/ShopPlay.h"
#include "tests/game/scenes/plays/SceneVisit.h"

namespace KavellTest {

bool PlayReceptionSiteScene1(GameDriver& game)
{
    return OpenPopupOf(game, "Tables", kBuyPopup) && PressAndWaitGone(game, kBuyPopup, "BuyButton") &&
           game.ClickCentre(std::string(kShopPanel) + ".done_bttn") && game.StepUntil([&] { return SceneWon(game); }, 60);
}

} // namespace KavellTest
