/*
 * Makes the casino panels known to Lua, one class for each function. Each function passes the
 * class, its script base and its script name to the same engine template, so the functions share
 * no state and differ only in those arguments. Every panel here is bound below PopupPanel.
 */
#include "game/minigames/bindings/CasinoBindings.h"

#include "engine/scene/bindings/ScriptInstanceRef.h"
#include "game/minigames/CardsPanel.h"
#include "game/minigames/CasinoLogicPanel.h"
#include "game/minigames/MachineNeedRepairPanel.h"
#include "game/minigames/PerfectMatchPanel.h"
#include "game/minigames/RepairMachinePanel.h"
#include "game/minigames/SlotMachinePanel.h"
#include "game/minigames/TwentyOnePanel.h"

namespace Petalwick {

using KavellEngine::RegisterPlainInstanceScript;

void RegisterCasinoLogicPanelScript(lua_State* state)
{
    RegisterPlainInstanceScript<CasinoLogicPanel, PopupPanel>(state, "CasinoLogicPanel");
}

void RegisterTwentyOnePanelScript(lua_State* state)
{
    // The script base is PopupPanel even though the C++ class reaches it by way of LocationPanel,
    // so scripts see no LocationPanel level. TwentyOnePanel.cpp hands this function to its class
    // macro.
    RegisterPlainInstanceScript<TwentyOnePanel, PopupPanel>(state, "TwentyOnePanel");
}

void RegisterPerfectMatchPanelScript(lua_State* state)
{
    RegisterPlainInstanceScript<PerfectMatchPanel, PopupPanel>(state, "PerfectMatchPanel");
}

void RegisterSlotMachinePanelScript(lua_State* state)
{
    RegisterPlainInstanceScript<SlotMachinePanel, PopupPanel>(state, "SlotMachinePanel");
}

void RegisterCardsPanelScript(lua_State* state)
{
    RegisterPlainInstanceScript<CardsPanel, PopupPanel>(state, "CardsPanel");
}

void RegisterRepairMachinePanelScript(lua_State* state)
{
    RegisterPlainInstanceScript<RepairMachinePanel, PopupPanel>(state, "RepairMachinePanel");
}

void RegisterMachineNeedRepairPanelScript(lua_State* state)
{
    RegisterPlainInstanceScript<MachineNeedRepairPanel, PopupPanel>(state, "MachineNeedRepairPanel");
}

} // namespace Petalwick
