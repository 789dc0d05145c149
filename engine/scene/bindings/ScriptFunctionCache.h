#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct lua_State;

namespace KavellEngine {

// The functions the engine calls in the instances' script objects, found once and then kept
// as registry references instead of being looked up by name on every call. What is kept stays
// right while no script assigns a field of that name, to an object or to a class: such an
// assignment always passes through the metatable's __newindex of the binding layer, which the
// cache wraps to count assignments of the names it keeps. Running a script chunk (a script
// loaded or reloaded) also drops everything kept.
class ScriptFunctionCache {
public:
    // What one object keeps, per function name.
    struct Kept {
        std::string name;
        int function;     // registry reference; LUA_NOREF (-2) when the field is no function
        uint64_t version; // the cache's version when it was looked up
    };
    using KeptFunctions = std::vector<Kept>;

    ScriptFunctionCache() = default;
    ScriptFunctionCache(const ScriptFunctionCache&) = delete;
    ScriptFunctionCache& operator=(const ScriptFunctionCache&) = delete;

    // Makes the table of watched names and watches assignments to the class objects, whose
    // metatable the class named `anyClass` shares with every bound class.
    void Attach(lua_State* state, const char* anyClass);
    // The state is closing and takes every reference with it.
    void Detach();
    // Watches assignments to the objects that share the metatable of the object at `index`.
    void WatchObjects(lua_State* state, int index);
    // Something may have changed any object's fields.
    void Invalidate() { ++m_Version; }

    // The kept function of that name, when it is still right: true and its reference (LUA_NOREF
    // for none). False when it must be looked up.
    bool FindKept(const KeptFunctions& kept, const char* name, int& function) const;
    // Looks the field up on the object (a registry reference), protected with the message
    // handler at `handler`, and gives a new reference to it when it is a function, else
    // LUA_NOREF. Returns the call's status; the stack is as it was.
    int LookUp(lua_State* state, int object, const char* name, int handler, int& function) const;
    // Keeps what LookUp found, as of `version` (taken before the lookup, which can run scripts).
    void Keep(lua_State* state, KeptFunctions& kept, const char* name, int function, uint64_t version) const;
    // Drops every reference an object keeps.
    static void Release(lua_State* state, KeptFunctions& kept);

    uint64_t Version() const { return m_Version; }

private:
    void Watch(lua_State* state, const char* name) const;

    // Counted up by the wrapped __newindex through a pointer, so it keeps its address.
    uint64_t m_Version = 1;
    int m_WatchedNames = -2;
};

} // namespace KavellEngine
