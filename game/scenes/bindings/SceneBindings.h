#pragma once

struct lua_State;

namespace Petalwick {

// The script classes of the scene's classes, one registration each, bound under their own names
// below their bases' bindings with a default constructor; scripts use the methods of the
// engine's bases.
void RegisterBoardScript(lua_State* state);
void RegisterGamePanelScript(lua_State* state);
void RegisterISpyPanelScript(lua_State* state);
void RegisterISpyPanelImgTextScript(lua_State* state);
void RegisterSceneCompleteMessageScript(lua_State* state);

} // namespace Petalwick
