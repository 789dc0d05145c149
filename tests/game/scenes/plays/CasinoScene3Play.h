#pragma once

namespace KavellTest {

class GameDriver;

// The casino's repair room (casino_scene_3), from the moment it takes the player's clicks: the
// player opens the broken machine and turns on the switches that make each of its five targets;
// the room is won two seconds after the fifth. True when the scene was won.
bool PlayCasinoScene3(GameDriver& game);

} // namespace KavellTest
