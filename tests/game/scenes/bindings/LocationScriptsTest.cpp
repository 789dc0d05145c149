#include <gtest/gtest.h>

#include "tests/support/ScriptBindingTest.h"

using KavellTest::BoundClass;

namespace {

// The third gallery is a second one, a popup panel and so on down to the engine's instances.
constexpr BoundClass kLocationClasses[] = {
    {"ArtGallery1", "PopupPanel"},      {"ArtGallery2", "PopupPanel"}, {"ArtGallery3", "ArtGallery2"},
    {"Bakery1", "PopupPanel"},          {"Bakery2", "PopupPanel"},     {"BakeryRoomCrisis", "PopupPanel"},
    {"BridesRoom2", "PopupPanel"},      {"Gelato1", "PopupPanel"},     {"Gelato2", "PopupPanel"},
    {"HighRollerSuite1", "PopupPanel"}, {"Lobby1", "PopupPanel"},      {"Lobby2", "PopupPanel"},
    {"Lobby3", "PopupPanel"},           {"TamsinsRoomCrisis", "PopupPanel"}, {"Theater3", "PopupPanel"},
    {"Theater3_loc", "PopupPanel"}};

class LocationScriptsTest : public KavellTest::ScriptBindingTest {};

} // namespace

TEST_F(LocationScriptsTest, TheLocationsAreBoundUnderTheirNamesBelowTheirBases)
{
    ExpectBoundBelowTheirBases(kLocationClasses);
}
