#pragma once

#include "tests/support/GameDriver.h"

namespace KavellTest {

// The reception's last shop visit (level 14), from the shop playing: the player buys the
// fireworks and then the honeymoon as far as the money goes, says "done" (confirming to leave
// when nothing was bought) and begins the wedding. True once the scene is won.
bool PlayReceptionSiteScene24(GameDriver& game);

} // namespace KavellTest
