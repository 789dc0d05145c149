#pragma once

namespace KavellTest {

class GameDriver;

// The sample's sitting room (level 7, the lobby), played from where it takes the player's
// clicks: the three charms of the bracelet box go on the bracelet, the cupboard door's pieces
// are swapped into order, the fern and the album on the table are looked at, and the telephone is dialled with the room's code, the line's and "c",
// which wins the scene. False as soon as a step does not do what it should.
bool PlayCloseupsRoom(GameDriver& game);

} // namespace KavellTest
