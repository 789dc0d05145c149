#pragma once

#include "tests/support/GameDriver.h"

namespace KavellTest {

// A scene won by its find list alone (the lobby's and the bakery's first scenes): every item the
// list wants found by a click on its pixels, in list order, so that an ordered list takes them
// too. Starts with the scene playing; whether it was won.
bool PlayFindList(GameDriver& game);

} // namespace KavellTest
