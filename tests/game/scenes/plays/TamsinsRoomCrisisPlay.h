#pragma once

#include "tests/support/GameDriver.h"

namespace KavellTest {

// Tamsin's room behind the lobby's door (level 10), from the scene playing: what its list asks,
// the lucky charm bracelet among it. True once it is won, which leads back into the lobby.
bool PlayTamsinsRoomCrisis(GameDriver& game);

} // namespace KavellTest
