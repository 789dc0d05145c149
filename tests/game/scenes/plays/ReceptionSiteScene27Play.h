#pragma once

#include "tests/support/GameDriver.h"

namespace KavellTest {

// The reception on the wedding day (level 6), played from the map: the shop only shows what was
// bought; the photo album opens by itself and is closed, the letter after it is read, and "done"
// wins the scene and goes back to the map. True when the scene was won.
bool PlayReceptionSiteScene27(GameDriver& game);

} // namespace KavellTest
