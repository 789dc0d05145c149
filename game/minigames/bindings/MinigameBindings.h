#pragma once

struct lua_State;

namespace Petalwick {

// The script classes of the mini-games, one registration each, bound as the game shell's
// classes are: under the class's name, with its base's binding as base and a default
// constructor.
void RegisterHexiomGameScript(lua_State* state);
void RegisterPipesScript(lua_State* state);
void RegisterTangramsScript(lua_State* state);
void RegisterShredderGameScript(lua_State* state);
void RegisterShredderStripeScript(lua_State* state);
void RegisterLobbyGameScript(lua_State* state);
void RegisterLobbyDialogScript(lua_State* state);
void RegisterHexiomPPScript(lua_State* state);
void RegisterPipesPPScript(lua_State* state);
void RegisterTangramPPScript(lua_State* state);
void RegisterShredderPPScript(lua_State* state);
void RegisterSlotMachineScript(lua_State* state);
void RegisterTwentyOneBoardScript(lua_State* state);
void RegisterConBoardScript(lua_State* state);
void RegisterRepairMachinePuzzleScript(lua_State* state);

} // namespace Petalwick
