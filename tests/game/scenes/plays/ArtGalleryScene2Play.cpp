/*
 * Chains list, door, card room and return so that the first failure stops the play. The gallery
 * must not be won before the door is clicked, or the play fails.
 */
#include "tests/game/scenes/plays/ArtGalleryScene2Play.h"

#include "tests/game/scenes/plays/ArtGalleryScene1Play.h"
#include "tests/game/scenes/plays/LocationPlay.h"

namespace KavellTest {

bool PlayArtGalleryScene2(GameDriver& game)
{
    if (!FindListedZones(game, "art_gallery_scene_2_panel", "art_gallery_scene_2_spopup")) {
        return false;
    }
    return !LocationWon(game) && ClickLocationZone(game, "art_gallery_scene_2_spopup", "door") &&
           EnterLocationScene(game, u"art_gallery_scene_1") && PlayArtGalleryScene1(game) &&
           ReturnWon(game, u"art_gallery_scene_2");
}

} // namespace KavellTest
