#pragma once

#include "tests/support/GameDriver.h"

namespace KavellTest {

// The theatre's wings behind the stage's door (level 11), from the scene playing: what its list
// asks. True once it is won, which leads back onto the stage.
bool PlayTheaterScene3Loc(GameDriver& game);

} // namespace KavellTest
