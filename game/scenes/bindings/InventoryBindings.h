#pragma once

struct lua_State;

namespace Petalwick {

// The script classes of the inventory, one registration each, bound under their own names below
// their bases' bindings with a default constructor.
void RegisterItemViewScript(lua_State* state);
void RegisterItemCellScript(lua_State* state);
void RegisterPuzzlePanelScript(lua_State* state);

} // namespace Petalwick
