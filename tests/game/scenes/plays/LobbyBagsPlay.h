#pragma once

#include "tests/support/GameDriver.h"

namespace KavellTest {

// The lobby's lost luggage (level 8), from the scene playing: every owner's four bags are
// returned. True once the scene is won.
bool PlayLobbyBags(GameDriver& game);

} // namespace KavellTest
