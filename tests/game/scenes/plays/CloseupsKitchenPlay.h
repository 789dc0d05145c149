#pragma once

#include <string>

namespace KavellTest {

class GameDriver;

// The sample's caterer's kitchen (level 7, the reception), played from where it takes the
// player's clicks: the handle of the service bells is turned and the three bells rung back; the
// cook's number switches the monitor on from the telephone; the freezer's cupboard is sorted, its
// lock opened on the pistachio and lemon shelves' sum; and the front desk's number opens the back
// door, which wins the scene. False as soon as a step does not do what it should.
bool PlayCloseupsKitchen(GameDriver& game);

// The steps of that play, for tests that look between them: each opens its close-up from the
// kitchen, solves it and leaves it open.
bool RingTheBellsBack(GameDriver& game);
bool DialOnTheKitchenPhone(GameDriver& game, const std::string& number);
bool SortTheFreezerCupboard(GameDriver& game);
bool TypeOnTheFreezerLock(GameDriver& game, const std::string& keys);
// Opens the kitchen's close-up of that zone, or closes the one open with its cross; whether it
// then is open, or none is.
bool OpenKitchenCloseUp(GameDriver& game, const std::string& zone, const char16_t* popup);
bool CloseKitchenCloseUp(GameDriver& game, const std::string& popup);

} // namespace KavellTest
