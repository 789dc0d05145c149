#pragma once

#include "tests/support/GameDriver.h"

namespace KavellTest {

// The reception's first shop (level 2): the tables' flowers bought, the cheapest thing for sale,
// and "Done", which wins the scene once something was bought. Starts with the shop open; whether
// it was won.
bool PlayReceptionSiteScene1(GameDriver& game);

} // namespace KavellTest
