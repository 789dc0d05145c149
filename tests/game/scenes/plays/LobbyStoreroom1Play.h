#pragma once

#include "tests/support/GameDriver.h"

namespace KavellTest {

// The hotel's storeroom (level 4), a puzzle scene played with its inventory of four cells: the
// candle and the ribbon taken, the key from the cabinet's drawer and the rag from the toolbox,
// the key into the keyhole, the rag on the oil can, the oily rag on the lamp's wick and the
// hinge, the guest's question answered, and out through the open door. Starts with the room
// playing; whether it was won.
bool PlayLobbyStoreroom1(GameDriver& game);

} // namespace KavellTest
