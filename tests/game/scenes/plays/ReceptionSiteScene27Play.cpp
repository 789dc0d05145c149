#include "tests/game/scenes/plays/ReceptionSiteScene27Play.h"

#include <string>

#include "game/scenes/Board.h"
#include "game/shell/SceneInfo.h"
#include "tests/game/minigames/ShopPlay.h"

namespace KavellTest {

bool PlayReceptionSiteScene27(GameDriver& game)
{
    if (!EnterShopScene(game, u"reception_site_scene_27")) {
        return false;
    }
    const Petalwick::SceneInfo* scene = game.GetBoard()->GetScene();
    constexpr char kAlbum[] = "_dialogs.Album Open_p1";
    constexpr char kLetter[] = "_dialogs.reception_letter27";
    if (!game.StepUntil([&] { return game.IsScreenOpen(kAlbum); }, 600) ||
        !PressAndWaitGone(game, kAlbum, "Close_btn")) {
        return false;
    }
    // The letter comes once per profile.
    game.Step(2);
    if (game.Find(kLetter) && !(game.StepUntil([&] { return game.IsScreenOpen(kLetter); }, 200) &&
                                PressAndWaitGone(game, kLetter, "close_bttn"))) {
        return false;
    }
    if (!game.ClickCentre(std::string(kShopPanel) + ".done_bttn") ||
        !game.StepUntil([&] { return game.MapRuns(); }, 300)) {
        return false;
    }
    constexpr int32_t kCompleted = 3;
    return scene->m_Status == kCompleted;
}

} // namespace KavellTest
