#pragma once

#include "tests/support/GameDriver.h"

namespace KavellTest {

// The bakery's ingredients (level 8), from the scene playing: the eggs, the chocolates and the
// letter, then the recipe that appears. True once the scene is won.
bool PlayBakeryEggs(GameDriver& game);

} // namespace KavellTest
