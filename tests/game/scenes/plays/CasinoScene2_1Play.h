#pragma once

namespace KavellTest {

class GameDriver;

// The casino's gaming room (casino_scene_2_1), from the moment it takes the player's clicks: the
// player plays the table's three games to their ends, twenty-one to its goal, the concentration
// board with its joker and the slot machine until cashing out, and the third game wins the room.
// True when the scene was won.
bool PlayCasinoScene2_1(GameDriver& game);

// Each game on its own, from the room with the game's zone on the table to the game's end.
bool PlayCasinoTwentyOne(GameDriver& game);
bool PlayCasinoPerfectMatch(GameDriver& game);
bool PlayCasinoSlotMachine(GameDriver& game);

} // namespace KavellTest
