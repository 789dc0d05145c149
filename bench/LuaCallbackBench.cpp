// The per-frame call the engine makes into an instance's script object, "OnUpdate" with self,
// through the script manager, against a bare protected call of the same function with the same
// object. A second case calls a name the object does not define, which most calls are.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include "engine/core/Logger.h"
#include "engine/core/TextConvert.h"
#include "engine/runtime/LuaMgr.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/UserInterface.h"

using namespace KavellEngine;

namespace {

class ScriptedTree {
public:
    ScriptedTree()
    {
        if (!m_Lua.Initialize()) {
            return;
        }
        m_Ui.SetScripts(&m_Lua);
        if (!m_Ui.Initialize()) {
            return;
        }
        m_Clip = m_Ui.GetRoot()->CreateEmptyChild(String(u"clip"), nullptr).GetAs<Instance_Base>();
        m_Ready = m_Clip && m_Lua.DoString(String(u"calls = 0\nfunction root.clip:OnUpdate() calls = calls + 1 end"));
    }

    bool Ready() const { return m_Ready; }
    LuaMgr& Lua() { return m_Lua; }
    Instance_Base& Clip() { return *m_Clip; }

private:
    Logger m_Logger;
    LuaMgr m_Lua;
    UserInterface m_Ui{nullptr, nullptr};
    Instance_Base* m_Clip = nullptr;
    bool m_Ready = false;
};

void CallEngine(benchmark::State& state, const char* function)
{
    ScriptedTree tree;
    if (!tree.Ready()) {
        state.SkipWithError("no script state");
        return;
    }
    for (auto _ : state) {
        tree.Lua().CallFunction(tree.Clip(), function);
    }
}

void LuaCallback_Floor(benchmark::State& state)
{
    ScriptedTree tree;
    if (!tree.Ready()) {
        state.SkipWithError("no script state");
        return;
    }
    lua_State* lua = tree.Lua().GetState();
    tree.Lua().PushInstanceObject(lua, &tree.Clip());
    const int self = luaL_ref(lua, LUA_REGISTRYINDEX);
    lua_rawgeti(lua, LUA_REGISTRYINDEX, self);
    lua_getfield(lua, -1, "OnUpdate");
    const int function = luaL_ref(lua, LUA_REGISTRYINDEX);
    lua_pop(lua, 1);
    for (auto _ : state) {
        lua_rawgeti(lua, LUA_REGISTRYINDEX, function);
        lua_rawgeti(lua, LUA_REGISTRYINDEX, self);
        if (lua_pcall(lua, 1, 0, 0) != LUA_OK) {
            state.SkipWithError("the call failed");
            return;
        }
    }
}

} // namespace

BENCHMARK_CAPTURE(CallEngine, defined, "OnUpdate")->Name("LuaCallback/Engine");
BENCHMARK(LuaCallback_Floor)->Name("LuaCallback/Floor");
BENCHMARK_CAPTURE(CallEngine, missing, "OnMouseEnter")->Name("LuaCallbackToAMissingName/Engine");
