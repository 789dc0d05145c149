#pragma once

#include "tests/support/GameDriver.h"

namespace KavellTest {

// The reception's first shop visit (level 2), from the shop playing: the player buys the flower
// arch when the money allows and says "done" (confirming to leave when nothing was bought). True
// once the scene is won.
bool PlayReceptionSiteScene1(GameDriver& game);

} // namespace KavellTest
