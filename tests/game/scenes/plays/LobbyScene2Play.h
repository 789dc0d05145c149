#pragma once

#include "tests/support/GameDriver.h"

namespace KavellTest {

// The lobby's second scene (level 2), an ordered find list with the back room behind its staff
// door: through the door first, the back room played out, and back in the lobby its list found
// in order. Starts with the lobby playing; whether it was won.
bool PlayLobbyScene2(GameDriver& game);

// The back room ("lobby_escape_1"), from its start to the lobby it leads back to: the glove
// found on its shelf, the key taken from the cabinet's drawer, and out through the door it opens.
bool PlayLobbyEscape1(GameDriver& game);

} // namespace KavellTest
