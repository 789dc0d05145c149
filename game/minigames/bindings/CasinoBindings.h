#pragma once

struct lua_State;

namespace Petalwick {

// The script classes of the casino scenes' panels, bound as the mini-games' classes are: under
// the class's name, with their base's binding as base and a default constructor.
void RegisterCasinoLogicPanelScript(lua_State* state);
void RegisterTwentyOnePanelScript(lua_State* state);
void RegisterPerfectMatchPanelScript(lua_State* state);
void RegisterSlotMachinePanelScript(lua_State* state);
void RegisterCardsPanelScript(lua_State* state);
void RegisterRepairMachinePanelScript(lua_State* state);
void RegisterMachineNeedRepairPanelScript(lua_State* state);

} // namespace Petalwick
