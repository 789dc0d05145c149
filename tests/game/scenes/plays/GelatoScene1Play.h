#pragma once

#include "tests/support/GameDriver.h"

namespace KavellTest {

// The first gelato parlour (level 10), from the scene playing: its balloon answered, eight
// flavours into their cups, the owner's call answered, and the last two. True once it is won.
bool PlayGelatoScene1(GameDriver& game);

} // namespace KavellTest
