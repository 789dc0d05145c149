#pragma once

namespace KavellTest {

class GameDriver;

// The casino's card room (casino_scene_1), from the moment it takes the player's clicks: the player
// finds the twenty hidden cards, and the twentieth wins the room. True when the scene was won.
bool PlayCasinoScene1(GameDriver& game);

} // namespace KavellTest
