#pragma once

#include "tests/support/GameDriver.h"

namespace Petalwick {
class Bakery2;
}

namespace KavellTest {

// The bakery's differences (level 10).
// The panel of the differences on the board; null without it.
Petalwick::Bakery2* FindDifferencesPanel(GameDriver& game);
// The differences still needed on the tray shown, clicked on the picture of the side given (1
// the baker's, 2 the changed one), and the steps until the tray is done: true when it was.
bool SpotTray(GameDriver& game, int side = 2);
// From the scene playing: both trays spotted, each followed to the next by its countdown, then
// the baker's note. True once the scene is won.
bool PlayHotelBakeryScene2(GameDriver& game);

} // namespace KavellTest
