/*
 * Waits for the board to take input, clicks each hidden card and waits for the win.
 */
#include "tests/game/scenes/plays/CasinoScene1Play.h"

#include <string>

#include "engine/core/TextConvert.h"
#include "game/minigames/CardsPanel.h"
#include "game/scenes/Board.h"
#include "tests/support/GameDriver.h"

namespace KavellTest {

bool PlayCasinoScene1(GameDriver& game)
{
    Petalwick::Board* board = game.GetBoard();
    if (!board || !game.StepUntil([&] { return board->IsInputReady(); }, 60)) {
        return false;
    }
    // The names come from the panel's own table, so the clicks follow whatever cards the game
    // lists there.
    for (const char16_t* card : Petalwick::CardsPanel::kCardNames) {
        if (!game.ClickCentre("casino.Cards_spopup.card_" + KavellEngine::String(card).ToUtf8())) {
            return false;
        }
        game.Step(2);
    }
    return game.StepUntil([&] { return board->IsWonOrWinning(); }, 30);
}

} // namespace KavellTest
