/*
 * Checks a table of close-up class names against the base each must be bound below, leaving the
 * comparison to the shared script fixture.
 */
#include <gtest/gtest.h>

#include "tests/support/ScriptBindingTest.h"

using KavellTest::BoundClass;

namespace {

// Each entry is a class name followed by its expected base. PhotoAlbumInScene is the one entry
// expected below a movie instance and not below a panel, so it can't be checked as the others are.
constexpr BoundClass kCloseUpClasses[] = {{"Safe", "Panel"},          {"SafeLock", "Panel"},
                                          {"WoodenBox", "Panel"},     {"TheaterBells", "Panel"},
                                          {"PhoneKeys", "Panel"},     {"FreezerPanel", "Panel"},
                                          {"CupboardPP", "PopupPanel"}, {"FreezerCupboardPP", "PopupPanel"},
                                          {"YourRoom2", "PopupPanel"},  {"Jeweler1", "PopupPanel"},
                                          {"BraceletCharm", "PopupPanel"}, {"FakeEmpty", "PopupPanel"},
                                          {"Conservatory", "PopupPanel"}, {"PhotoAlbumInScene", "Instance_Movie"}};

class CloseUpScriptsTest : public KavellTest::ScriptBindingTest {};

} // namespace

// Data makes the close-ups by class name, and scripts reach them through their bases.
TEST_F(CloseUpScriptsTest, TheCloseUpsArePanelsMadeByName)
{
    ExpectBoundBelowTheirBases(kCloseUpClasses);
}
