#pragma once

#include "tests/support/GameDriver.h"

namespace KavellTest {

// The high roller's suite (level 9), from the scene playing: its ten gifts and five cards. True
// once the scene is won.
bool PlayHighRollerSuiteScene1(GameDriver& game);

} // namespace KavellTest
