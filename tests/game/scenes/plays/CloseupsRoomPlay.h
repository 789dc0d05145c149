#pragma once

#include <string>
#include <vector>

namespace KavellTest {

class GameDriver;

// The sample's sitting room (level 7, the lobby), played from where it takes the player's
// clicks: the three charms of the bracelet box go on the bracelet, the cupboard door's pieces
// are swapped into order, the fern is looked at, the safe, the wall safe and the wooden box are
// opened on their combinations, the album on the table is looked at, and the telephone is dialled
// with the room's code, the line's and "c", which wins the scene. False as soon as a step does
// not do what it should.
bool PlayCloseupsRoom(GameDriver& game);

// Clicks the room's zone and waits until the close-up it opens shows.
bool OpenRoomCloseUp(GameDriver& game, const std::string& zone, const char16_t* popup);

// Presses, in order, the keyboard's button that turns each wheel named (button + its number),
// each once the last turn has finished, and waits for the last turn to finish. False when a
// button or wheel is missing or a turn does not end.
bool TurnCloseUpWheels(GameDriver& game, const std::string& keyboard, const std::string& button,
                       const std::vector<int>& wheels);

// The presses that turn wheel 1 turns[0] times, then wheel 2 turns[1] times, and so on.
std::vector<int> WheelByWheel(const std::vector<int>& turns);

} // namespace KavellTest
