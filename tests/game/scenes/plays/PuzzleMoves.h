#pragma once

#include <string>

#include "tests/support/GameDriver.h"

namespace KavellTest {

// The moves of a puzzle scene's player: close-ups opened and closed, and things dragged.

// The centre of the named instance's bounds.
void CentreOf(GameDriver& game, const std::string& path, int& x, int& y);
// Drags what lies at one instance onto another, as a hand does, and waits a little.
void DragOnto(GameDriver& game, const std::string& from, const std::string& to);
// Clicks the thing that opens the close-up and whether that close-up is the one open then.
bool OpenCloseUp(GameDriver& game, const std::string& item, const char16_t* popup);
// Closes the open close-up at that path with its frame's cross; whether none is open then.
bool CloseCloseUp(GameDriver& game, const std::string& popup);

} // namespace KavellTest
