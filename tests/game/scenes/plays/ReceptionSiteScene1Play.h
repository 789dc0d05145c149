#pragma once

#include "tests/support/GameDriver.h"

namespace KavellTest {

// The reception's first shop visit (level 2), played from the map: the player buys the flower
// arch when the money allows, says "done" (confirming to leave when nothing was bought) and goes
// back to the map through the panel's map button. True when the scene was won.
bool PlayReceptionSiteScene1(GameDriver& game);

} // namespace KavellTest
