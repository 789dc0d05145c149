#include "tests/game/scenes/plays/ReceptionSiteScene1Play.h"

#include "game/scenes/Board.h"
#include "tests/game/minigames/ShopPlay.h"

namespace KavellTest {

bool PlayReceptionSiteScene1(GameDriver& game)
{
    if (!EnterShopScene(game, u"reception_site_scene_1")) {
        return false;
    }
    constexpr int32_t kArchPrice = 120;
    if (CurrentCredits() >= kArchPrice &&
        !(OpenPopupOf(game, "Arch", kBuyPopup) && PressAndWaitGone(game, kBuyPopup, "BuyButton"))) {
        return false;
    }
    if (!PressDone(game)) {
        return false;
    }
    const bool won = game.BoardState() == Petalwick::Board::kWon;
    return LeaveThroughMapButton(game) && won;
}

} // namespace KavellTest
