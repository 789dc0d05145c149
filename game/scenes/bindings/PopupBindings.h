#pragma once

struct lua_State;

namespace Petalwick {

// The script classes of the popups, one registration each: bound under the class's own name,
// with its base's binding as base and a default constructor; scripts use the methods of the
// engine's bases.
void RegisterPopupScript(lua_State* state);
void RegisterScenePopupScript(lua_State* state);
void RegisterMinigamePopupScript(lua_State* state);
void RegisterPopupPanelScript(lua_State* state);
void RegisterCASPopupScript(lua_State* state);

} // namespace Petalwick
