#pragma once

struct lua_State;

namespace Petalwick {

// The script classes of the concentration game's screens and shells, bound as the mini-games'
// classes are: under the class's name, with their base's binding as base and a default
// constructor.
void RegisterScoreDialogScript(lua_State* state);
void RegisterPMBoardScript(lua_State* state);
void RegisterPMCardScript(lua_State* state);
void RegisterPMObstacleScript(lua_State* state);

} // namespace Petalwick
