#pragma once

#include "tests/support/GameDriver.h"

namespace KavellTest {

// The gallery's random list (level 9), from the scene playing: the objects its list asks for,
// then the door into the key room, whose twenty keys are played there (PlayLobbyKeys); back in
// the gallery the list is done. True once the gallery is won.
bool PlayArtGalleryScene3(GameDriver& game);

} // namespace KavellTest
