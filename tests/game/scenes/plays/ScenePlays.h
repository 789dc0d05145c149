#pragma once

#include <string>

#include "tests/support/GameDriver.h"

namespace KavellTest {

// The moves that win one scene of the sample game. A play starts with its scene playing, entered
// from the map (tests/game/scenes/plays/SceneVisit.h), and ends once the scene is won, or won and
// left; it answers whether the scene was won. Its moves are the player's: items found by their
// pixels, puzzles solved by their moves, no console command.
using ScenePlay = bool (*)(GameDriver&);

// The play of the sample's scene of that name; null for a scene no play is known for.
ScenePlay FindScenePlay(const std::string& scene);

} // namespace KavellTest
