#pragma once

#include "tests/support/GameDriver.h"

namespace KavellTest {

// The brides' room decorations (level 8), from the scene playing: the letter, the twenty leaves,
// hearts and flowers, then the wooden box they open. True once the scene is won.
bool PlayBridesRoomScene2(GameDriver& game);

} // namespace KavellTest
