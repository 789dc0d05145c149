#pragma once

#include "tests/support/GameDriver.h"

namespace KavellTest {

// The key room behind the gallery's door (level 9), from the scene playing: its twenty keys.
// True once it is won, which leads back into the gallery.
bool PlayLobbyKeys(GameDriver& game);

} // namespace KavellTest
