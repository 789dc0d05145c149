#pragma once

namespace KavellTest {

class GameDriver;

// The sample's jeweller's visit (level 7, the bakery), played from where it takes the player's
// clicks: the view from the window is looked at, the jewel box opens on its trays, a wrong pair is tried first, each tray's two gems
// alike are ticked, and the message after the last tray wins the scene. False as soon as a
// step does not do what it should.
bool PlayCloseupsTrays(GameDriver& game);

} // namespace KavellTest
