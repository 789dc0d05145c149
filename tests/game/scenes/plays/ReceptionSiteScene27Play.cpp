/*
 * Closes the album, answers screens until the board plays, then presses done; each wait is
 * bounded, so a stuck scene gives false.
 */
#include "tests/game/scenes/plays/ReceptionSiteScene27Play.h"

#include <string>

#include "tests/game/minigames/ShopPlay.h"
#include "tests/game/scenes/plays/SceneVisit.h"

namespace KavellTest {

namespace {

constexpr char kAlbum[] = "_dialogs.Album Open_p1";

} // namespace

bool PlayReceptionSiteScene27(GameDriver& game)
{
    if (!game.StepUntil([&] { return game.IsScreenOpen(kAlbum); }, 600) ||
        !game.ClickCentre(std::string(kAlbum) + ".Close_btn")) {
        return false;
    }
    // The letter after the album holds the scene until it is read.
    for (int step = 0; step < 600 && !game.BoardPlays(); ++step) {
        AnswerOpenScreens(game);
        game.Step();
    }
    // The loop also ends at its 600 steps, so the board is asked again. A running map counts too,
    // as the won scene may already be left.
    return game.BoardPlays() && game.ClickCentre(std::string(kShopPanel) + ".done_bttn") &&
           game.StepUntil([&] { return SceneWon(game) || game.MapRuns(); }, 120);
}

} // namespace KavellTest
