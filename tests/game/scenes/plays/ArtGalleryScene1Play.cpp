/*
 * Clicks the cards one suit at a time, then the letters, and gives up at the first group that
 * fails. EscapeWon is asked only after every zone was clicked.
 */
#include "tests/game/scenes/plays/ArtGalleryScene1Play.h"

#include "tests/game/scenes/plays/LocationPlay.h"

namespace KavellTest {

bool PlayArtGalleryScene1(GameDriver& game)
{
    constexpr char kPopup[] = "art_gallery_scene_1_spopup";
    for (const char* suit : {"diamonds", "hearts", "spades", "clubs"}) {
        if (!ClickLocationZones(game, kPopup, NumberedZones(std::string("card_") + suit + "_", 4))) {
            return false;
        }
    }
    return ClickLocationZones(game, kPopup, NumberedZones("letters_", 16)) &&
           EscapeWon(game, u"art_gallery_scene_1");
}

} // namespace KavellTest
