#include "engine/scene/bindings/ScriptFunctionCache.h"

#include <lua.hpp>

namespace KavellEngine {

namespace {

// The C functions below are called by the interpreter. They keep only trivially destructible
// locals where an error can leave them, and let no C++ exception out.

// __newindex in place of the binding layer's: (object, key, value). Counts the assignment when
// the key is a watched name, then assigns as the binding layer does. Upvalues: the binding
// layer's __newindex, the table of watched names, the cache's version.
int CountingNewIndex(lua_State* state)
{
    lua_settop(state, 3);
    lua_pushvalue(state, 2);
    lua_rawget(state, lua_upvalueindex(2));
    if (lua_toboolean(state, -1)) {
        ++*static_cast<uint64_t*>(lua_touserdata(state, lua_upvalueindex(3)));
    }
    lua_pop(state, 1);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, 3, 0);
    return 0;
}

// (object, name): the field of that name when it is a function, else nil.
int FindFunctionThunk(lua_State* state)
{
    lua_settop(state, 2);
    lua_gettable(state, 1);
    if (lua_type(state, -1) != LUA_TFUNCTION) {
        lua_pushnil(state);
    }
    return 1;
}

// Wraps the __newindex of the metatable on top of the stack, once; pops the metatable.
void WrapNewIndex(lua_State* state, int watchedNames, uint64_t* version)
{
    lua_pushliteral(state, "__newindex");
    lua_rawget(state, -2);
    if (lua_tocfunction(state, -1) == &CountingNewIndex || lua_isnil(state, -1)) {
        lua_pop(state, 2);
        return;
    }
    lua_rawgeti(state, LUA_REGISTRYINDEX, watchedNames);
    lua_pushlightuserdata(state, version);
    lua_pushcclosure(state, &CountingNewIndex, 3);
    lua_pushliteral(state, "__newindex");
    lua_insert(state, -2);
    lua_rawset(state, -3);
    lua_pop(state, 1);
}

} // namespace

void ScriptFunctionCache::Attach(lua_State* state, const char* anyClass)
{
    if (m_WatchedNames != LUA_NOREF) {
        return;
    }
    lua_newtable(state);
    m_WatchedNames = luaL_ref(state, LUA_REGISTRYINDEX);
    lua_getglobal(state, anyClass);
    if (lua_getmetatable(state, -1)) {
        WrapNewIndex(state, m_WatchedNames, &m_Version);
    }
    lua_pop(state, 1);
    Invalidate();
}

void ScriptFunctionCache::Detach()
{
    m_WatchedNames = LUA_NOREF;
    Invalidate();
}

void ScriptFunctionCache::WatchObjects(lua_State* state, int index)
{
    if (m_WatchedNames != LUA_NOREF && lua_getmetatable(state, index)) {
        WrapNewIndex(state, m_WatchedNames, &m_Version);
    }
}

void ScriptFunctionCache::Watch(lua_State* state, const char* name) const
{
    if (m_WatchedNames == LUA_NOREF) {
        return;
    }
    lua_rawgeti(state, LUA_REGISTRYINDEX, m_WatchedNames);
    lua_pushstring(state, name);
    lua_pushboolean(state, 1);
    lua_rawset(state, -3);
    lua_pop(state, 1);
}

bool ScriptFunctionCache::FindKept(const KeptFunctions& kept, const char* name, int& function) const
{
    for (const Kept& entry : kept) {
        if (entry.name == name) {
            function = entry.function;
            return entry.version == m_Version && m_WatchedNames != LUA_NOREF;
        }
    }
    return false;
}

int ScriptFunctionCache::LookUp(lua_State* state, int object, const char* name, int handler, int& function) const
{
    function = LUA_NOREF;
    Watch(state, name);
    lua_pushcfunction(state, &FindFunctionThunk);
    lua_rawgeti(state, LUA_REGISTRYINDEX, object);
    lua_pushstring(state, name);
    const int status = lua_pcall(state, 2, 1, handler);
    if (status == LUA_OK && !lua_isnil(state, -1)) {
        function = luaL_ref(state, LUA_REGISTRYINDEX);
    } else {
        lua_pop(state, 1);
    }
    return status;
}

void ScriptFunctionCache::Keep(lua_State* state, KeptFunctions& kept, const char* name, int function,
                               uint64_t version) const
{
    for (Kept& entry : kept) {
        if (entry.name == name) {
            luaL_unref(state, LUA_REGISTRYINDEX, entry.function);
            entry.function = function;
            entry.version = version;
            return;
        }
    }
    kept.push_back({name, function, version});
}

void ScriptFunctionCache::Release(lua_State* state, KeptFunctions& kept)
{
    for (const Kept& entry : kept) {
        luaL_unref(state, LUA_REGISTRYINDEX, entry.function);
    }
    kept.clear();
}

} // namespace KavellEngine
