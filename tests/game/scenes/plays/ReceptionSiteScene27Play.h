#pragma once

#include "tests/support/GameDriver.h"

namespace KavellTest {

// The wedding day at the reception (level 6): what was bought stands there, the photo album opens
// by itself and is closed with its button, the planner's letter that follows is read, and "Done"
// wins the scene. Starts with the reception open; whether it was won.
bool PlayReceptionSiteScene27(GameDriver& game);

} // namespace KavellTest
