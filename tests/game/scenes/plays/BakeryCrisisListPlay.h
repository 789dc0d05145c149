#pragma once

#include "tests/support/GameDriver.h"

namespace KavellTest {

// The bakery's crisis list (level 9), from the scene playing: its twelve things and eight pieces.
// True once the scene is won.
bool PlayBakeryCrisisList(GameDriver& game);

} // namespace KavellTest
