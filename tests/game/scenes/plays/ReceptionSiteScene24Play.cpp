/*
 * Buys what the credits allow, then goes through "Done" and its confirmation to the win; a move
 * that fails on the way ends the play with false.
 */
#include "tests/game/scenes/plays/ReceptionSiteScene24Play.h"

#include <utility>

#include "tests/game/minigames/ShopPlay.h"
#include "tests/game/scenes/plays/SceneVisit.h"

namespace KavellTest {

bool PlayReceptionSiteScene24(GameDriver& game)
{
    constexpr int32_t kFireworksPrice = 200;
    constexpr int32_t kHoneymoonPrice = 300;
    for (const auto& [key, price] : {std::pair{"FireWorks", kFireworksPrice}, std::pair{"Honeymoon", kHoneymoonPrice}}) {
        // Credits are read again for each item: with 450, once 200 are spent the 250 left don't
        // reach 300, and the second is skipped without failing.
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
    return game.StepUntil([&] { return SceneWon(game); }, 60);
}

} // namespace KavellTest
