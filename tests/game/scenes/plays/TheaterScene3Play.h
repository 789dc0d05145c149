#pragma once

#include "tests/support/GameDriver.h"

namespace KavellTest {

// The theatre's stage (level 11), from the scene playing: its six props, then the door into
// the wings, played there (PlayTheaterScene3Loc); back on the stage the props are done. True
// once the stage is won.
bool PlayTheaterScene3(GameDriver& game);

} // namespace KavellTest
