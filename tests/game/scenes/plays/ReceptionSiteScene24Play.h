#pragma once

#include "tests/support/GameDriver.h"

namespace KavellTest {

// The reception's last shop visit (level 14), played from the map: past the balloon about
// spending points, the player buys the fireworks and then the honeymoon as far as the money
// goes, says "done" (confirming to leave when nothing was bought), begins the wedding and goes
// back to the map through the end-of-scene message. True when the scene was won.
bool PlayReceptionSiteScene24(GameDriver& game);

} // namespace KavellTest
