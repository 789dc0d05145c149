#include "tests/game/scenes/plays/ReceptionSiteScene1Play.h"

#include "tests/game/minigames/ShopPlay.h"
#include "tests/game/scenes/plays/SceneVisit.h"

namespace KavellTest {

bool PlayReceptionSiteScene1(GameDriver& game)
{
    constexpr int32_t kArchPrice = 120;
    if (CurrentCredits() >= kArchPrice &&
        !(OpenPopupOf(game, "Arch", kBuyPopup) && PressAndWaitGone(game, kBuyPopup, "BuyButton"))) {
        return false;
    }
    return PressDone(game) && game.StepUntil([&] { return SceneWon(game); }, 60);
}

} // namespace KavellTest
