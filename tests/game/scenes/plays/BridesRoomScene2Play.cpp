/*
 * Clicks the letter and three groups of decorations (7 + 7 + 6 = 20), then the box in the same
 * popup. A win before the box is clicked fails the play, as does none after it.
 */
#include "tests/game/scenes/plays/BridesRoomScene2Play.h"

#include "tests/game/scenes/plays/LocationPlay.h"

namespace KavellTest {

bool PlayBridesRoomScene2(GameDriver& game)
{
    constexpr char kPopup[] = "brides_room_scene_2_spopup";
    if (!ClickLocationZones(game, kPopup, {"click_letter"}) ||
        !ClickLocationZones(game, kPopup, NumberedZones("leafs_", 7)) ||
        !ClickLocationZones(game, kPopup, NumberedZones("hearts_", 7)) ||
        !ClickLocationZones(game, kPopup, NumberedZones("flowers_", 6))) {
        return false;
    }
    return !LocationWon(game) && ClickLocationZone(game, kPopup, "click_wooden_box") && LocationWon(game);
}

} // namespace KavellTest
