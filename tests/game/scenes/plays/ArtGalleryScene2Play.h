#pragma once

#include "tests/support/GameDriver.h"

namespace KavellTest {

// The gallery's second list (level 11), from the scene playing: what its list asks, then the
// door into the card room, played there (PlayArtGalleryScene1); back in the gallery the list is
// done. True once the gallery is won.
bool PlayArtGalleryScene2(GameDriver& game);

} // namespace KavellTest
