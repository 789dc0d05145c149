#pragma once

struct lua_State;

namespace Petalwick {

// The script classes of the close-up puzzles, one registration each: bound under the class's
// own name with its base's binding as base and a default constructor.
void RegisterSafeScript(lua_State* state);
void RegisterSafeLockScript(lua_State* state);
void RegisterWoodenBoxScript(lua_State* state);
void RegisterTheaterBellsScript(lua_State* state);
void RegisterPhoneKeysScript(lua_State* state);
void RegisterFreezerPanelScript(lua_State* state);
void RegisterCupboardPPScript(lua_State* state);
void RegisterFreezerCupboardPPScript(lua_State* state);
void RegisterYourRoom2Script(lua_State* state);
void RegisterJeweler1Script(lua_State* state);

} // namespace Petalwick
