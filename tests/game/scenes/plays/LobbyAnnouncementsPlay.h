#pragma once

#include "tests/support/GameDriver.h"

namespace KavellTest {

// The lobby's announcements (level 10), from the scene playing: its twenty notices, then the door
// into Tamsin's room, played there (PlayTamsinsRoomCrisis); back in the lobby the notices are
// done. True once the lobby is won.
bool PlayLobbyAnnouncements(GameDriver& game);

} // namespace KavellTest
