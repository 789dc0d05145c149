#pragma once

struct lua_State;

namespace KavellEngine {

// The global script functions: IncludeScript, IsKeyDown, PlaySoundEx, PlaySound, the mouse
// state, GetRoot, console, the build kind and the log functions.
void RegisterLuaGlobals(lua_State* state);

} // namespace KavellEngine
