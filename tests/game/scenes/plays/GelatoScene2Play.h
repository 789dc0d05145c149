#pragma once

#include "tests/support/GameDriver.h"

namespace KavellTest {

// The second gelato parlour (level 11), from the scene playing: its balloon answered, the
// phrasebook read, and the ten flavours into their cups. True once it is won.
bool PlayGelatoScene2(GameDriver& game);

} // namespace KavellTest
