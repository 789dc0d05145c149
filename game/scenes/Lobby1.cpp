/*
 * Sets up four counts of four finds each, 4 x 4 = 16 in all, for CounterLocation and passes the
 * win on to the puzzle's board.
 */
#include "game/scenes/Lobby1.h"

#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/bindings/LocationBindings.h"
#include "game/shell/SceneInfo.h"

namespace Petalwick {

KAVELL_IMPLEMENT_INSTANCE_CLASS(Lobby1, PopupPanel, u"Lobby1", &RegisterLobby1Script)

Lobby1::Lobby1() : CounterLocation({{u"m_Orrins", u"H_1_Orrin_bags", u"orrins", 4}, {u"m_Tamsins", u"H_1_Tamsin_bags", u"tamsins", 4},
      {u"m_Lennas", u"H_1_Lenna_bags", u"lennas", 4}, {u"m_Yours", u"H_1_Your_bags", u"yours", 4}}, 16, u"counter", false) {}

void Lobby1::Win(Puzzle* puzzle)
{
    // The icon does not depend on the puzzle: a null puzzle or board only skips WinScene.
    if (SceneInfo* scene = GetScene()) {
        scene->m_CircleIcon = kPuzzleIcon;
    }
    if (IPuzzleBoard* board = puzzle ? puzzle->GetBoard() : nullptr) {
        board->WinScene();
    }
}

} // namespace Petalwick
