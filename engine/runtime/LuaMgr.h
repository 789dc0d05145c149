#pragma once

#include "engine/core/Singleton.h"
#include "engine/scene/bindings/LuaInstanceObjects.h"

namespace KavellEngine {

// The engine's script manager: the one script state with the instances' script objects and the
// global script functions, which reach the whole engine.
class LuaMgr : public LuaInstanceObjects, public Singleton<LuaMgr> {
public:
    using Singleton<LuaMgr>::Get;

    LuaMgr();
    ~LuaMgr() override;

protected:
    void RegisterGlobals(lua_State* state) override;
};

} // namespace KavellEngine
