#pragma once

namespace KavellTest {

class GameDriver;

// The sample's sitting room (level 7, the lobby), played from where it takes the player's
// clicks: the three charms of the bracelet box go on the bracelet, the album on the table is
// opened and closed, and the telephone is dialled with the room's code, the line's and "c",
// which wins the scene. False as soon as a step does not do what it should.
bool PlayCloseupsRoom(GameDriver& game);

} // namespace KavellTest
