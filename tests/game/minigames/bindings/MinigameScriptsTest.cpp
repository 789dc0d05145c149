/*
 * Holds the script classes of the mini-games and the shop as a table of names and bases, which a
 * single test hands to the check inherited from the shared binding fixture.
 */
#include <gtest/gtest.h>

#include "tests/support/ScriptBindingTest.h"

using KavellTest::BoundClass;

namespace {

// Each row is a class name, then the name of its base. Both are plain strings, so a misspelt one
// still compiles and can only show up when the test runs. A base may itself be a row:
// BaIBigPreview2 sits below BaIBigPreview1, and BuildAnItemPopup below BuyPopup.
constexpr BoundClass kMinigameClasses[] = {
    {"HexiomGame", "Container"}, {"Pipes", "Container"},        {"Tangrams", "Container"},
    {"ShredderGame", "Container"}, {"ShredderStripe", "Component"}, {"LobbyGame", "Container"},
    {"LobbyDialog", "Component"}, {"SlotMachine", "Container"},
    {"TwentyOneBoard", "Container"}, {"ConBoard", "Container"}, {"RepairMachinePuzzle", "Container"},
    {"HexiomPP", "PopupPanel"}, {"PipesPP", "PopupPanel"}, {"TangramPP", "PopupPanel"}, {"ShredderPP", "PopupPanel"},
    {"CasinoLogicPanel", "PopupPanel"}, {"TwentyOnePanel", "PopupPanel"}, {"PerfectMatchPanel", "PopupPanel"},
    {"SlotMachinePanel", "PopupPanel"}, {"CardsPanel", "PopupPanel"}, {"RepairMachinePanel", "PopupPanel"},
    {"MachineNeedRepairPanel", "PopupPanel"}, {"ScoreDialog", "Screen"}, {"PMBoard", "Container"},
    {"PMCard", "Instance_Movie"}, {"PMObstacle", "Instance_Movie"},
    {"BuildAnItemPannel", "GamePanel"}, {"BaIItemButton", "Container"}, {"BaIOptions", "Container"},
    {"BaIBigPreview", "Component"}, {"BaIBigPreview1", "Component"}, {"BaIBigPreview2", "BaIBigPreview1"},
    {"BaIUpgradeAppend", "Component"}, {"BaIUpgradeReplace", "BaIUpgradeAppend"}, {"BuyPopup", "Screen"},
    {"BuildAnItemPopup", "BuyPopup"},
};

class MinigameScriptsTest : public KavellTest::ScriptBindingTest {};

} // namespace

// Every class of the mini-games and of the shop is bound for scripts below its base.
TEST_F(MinigameScriptsTest, EveryMinigameClassIsBoundUnderItsNameBelowItsBase)
{
    // The whole array is passed, so a new row is covered without touching the test.
    ExpectBoundBelowTheirBases(kMinigameClasses);
}
