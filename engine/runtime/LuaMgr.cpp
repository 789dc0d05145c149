#include "engine/runtime/LuaMgr.h"

#include "engine/runtime/LuaGlobals.h"

namespace KavellEngine {

LuaMgr::LuaMgr() = default;

// Closed here, while the whole manager still stands for what runs as the state goes.
LuaMgr::~LuaMgr()
{
    CloseState();
}

void LuaMgr::RegisterGlobals(lua_State* state)
{
    RegisterLuaGlobals(state);
}

} // namespace KavellEngine
