#include <gtest/gtest.h>

#include <string>

#include "engine/core/Logger.h"
#include "engine/core/Reflection.h"
#include "engine/core/TextConvert.h"
#include "engine/runtime/LuaMgr.h"
#include "engine/scene/UserInterface.h"

using namespace KavellEngine;

// Every class of the mini-games and of the shop has its record below its base's and a script
// class of its name: scripts make it, and reach the methods of the engine's classes it derives
// from.
TEST(MinigameScriptsTest, EveryMinigameClassIsBoundUnderItsNameBelowItsBase)
{
    const struct {
        const char* name;
        const char* base;
    } classes[] = {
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
    Logger logger;
    LuaMgr lua;
    UserInterface ui{nullptr, nullptr};
    ASSERT_TRUE(lua.Initialize());
    ui.SetScripts(&lua);
    ASSERT_TRUE(ui.Initialize());
    for (const auto& bound : classes) {
        SCOPED_TRACE(bound.name);
        const RClass* record = RClass::FindByName(bound.name);
        ASSERT_NE(record, nullptr);
        ASSERT_NE(CastToRInstanceClass(record), nullptr);
        ASSERT_NE(record->GetParent(), nullptr);
        EXPECT_STREQ(record->GetParent()->GetName(), bound.base);
        EXPECT_TRUE(CastToRInstanceClass(record)->IsRegisteredWithLua());
        const std::string name = std::string("a") + bound.name;
        EXPECT_TRUE(lua.DoString(AnsiToWide("local made = root:CreateEmptyInstanceCustom('" + name + "', '" + bound.name +
                                            "')\n"
                                            "made:SetX(4)\n"
                                            "assert(made:GetX() == 4 and tostring(made):find('" + bound.name + "'))\n"
                                            "local own = " + bound.name + "()\n"
                                            "assert(tostring(own):find('" + bound.name + "'))\n")))
            << logger.GetLastLine().ToUtf8();
    }
}
