#include "tests/game/scenes/plays/ArtGalleryScene3Play.h"

#include "tests/game/scenes/plays/LobbyKeysPlay.h"
#include "tests/game/scenes/plays/LocationPlay.h"

namespace KavellTest {

bool PlayArtGalleryScene3(GameDriver& game)
{
    if (!FindListedZones(game, "art_gallery_scene_3_panel", "art_gallery_scene_3_spopup")) {
        return false;
    }
    // The list alone does not end the gallery while the keys behind its door are still lost.
    if (LocationWon(game) || !ClickLocationZone(game, "art_gallery_scene_3_spopup", "door") ||
        !EnterLocationScene(game, u"lobby_keys") || !PlayLobbyKeys(game)) {
        return false;
    }
    return ReturnWon(game, u"art_gallery_scene_3");
}

} // namespace KavellTest
