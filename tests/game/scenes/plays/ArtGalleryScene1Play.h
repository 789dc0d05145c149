#pragma once

#include "tests/support/GameDriver.h"

namespace KavellTest {

// The card room behind the gallery's door (level 11), from the scene playing: its sixteen cards
// and sixteen letters. True once it is won, which leads back into the gallery.
bool PlayArtGalleryScene1(GameDriver& game);

} // namespace KavellTest
