#include "tests/game/scenes/plays/ReceptionSiteScene24Play.h"

#include <utility>

#include "game/scenes/Board.h"
#include "tests/game/minigames/ShopPlay.h"
#include "tests/game/scenes/SceneEnd.h"

namespace KavellTest {

bool PlayReceptionSiteScene24(GameDriver& game)
{
    if (!EnterShopScene(game, u"reception_site_scene_24", "Game_UsePointsToBuyBalloon")) {
        return false;
    }
    constexpr int32_t kFireworksPrice = 200;
    constexpr int32_t kHoneymoonPrice = 300;
    for (const auto& [key, price] : {std::pair{"FireWorks", kFireworksPrice}, std::pair{"Honeymoon", kHoneymoonPrice}}) {
        if (CurrentCredits() >= price) {
            if (!OpenPopupOf(game, key, kBuyPopup) || !PressAndWaitGone(game, kBuyPopup, "BuyButton")) {
                return false;
            }
        }
    }
    // "Done" asks to begin the wedding; the wedding wins the scene.
    if (!PressDone(game) || !game.AnswerScreen("Game_ConfirmReceptionEnd")) {
        return false;
    }
    const bool won = game.BoardState() == Petalwick::Board::kWon;
    return LeaveWonScene(game) && won;
}

} // namespace KavellTest
