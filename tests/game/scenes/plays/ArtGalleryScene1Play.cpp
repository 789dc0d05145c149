#include "tests/game/scenes/plays/ArtGalleryScene1Play.h"

#include "game/scenes/Board.h"
#include "tests/game/scenes/plays/LocationPlay.h"

namespace KavellTest {

bool PlayArtGalleryScene1(GameDriver& game)
{
    constexpr char kPopup[] = "art_gallery_scene_1_spopup";
    const Petalwick::Board* board = game.GetBoard();
    for (const char* suit : {"diamonds", "hearts", "spades", "clubs"}) {
        if (!ClickLocationZones(game, kPopup, NumberedZones(std::string("card_") + suit + "_", 4))) {
            return false;
        }
    }
    return ClickLocationZones(game, kPopup, NumberedZones("letters_", 16)) &&
           (LocationWon(game) || game.GetBoard() != board);
}

} // namespace KavellTest
