#pragma once

#include "tests/support/GameDriver.h"

namespace KavellTest {

// The bakery's crisis on the wedding's morning (level 2): the twelve things and the eight pieces
// of the cake and the band, each found by a click on its pixels, until the crisis's own list
// has none left. Starts with the bakery playing; whether it was won.
bool PlayHotelBakeryWeddingCrisis(GameDriver& game);

} // namespace KavellTest
