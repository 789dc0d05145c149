#pragma once

struct lua_State;

namespace KavellEngine {

// The script class of effect instances; its class record runs it after Instance_Base's.
void RegisterInstanceEffectScript(lua_State* state);

} // namespace KavellEngine
