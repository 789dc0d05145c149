/*
 * Gives each instance a Lua object held by a registry reference, and calls the functions those
 * objects define. CreateInstanceObject makes the object and stores it in the parent's object, so a
 * parent needs its own object first for the child to be reachable through it;
 * ReleaseInstanceObject undoes both. The three CallFunction overloads meet in CallInstance, which
 * gets the function through FindFunction and its cache. Entries are keyed by address but confirmed
 * by handle. Scripts can run during field access as well as calls, so entries are looked up again
 * or detached around such steps.
 */
#include "engine/scene/bindings/LuaInstanceObjects.h"

#include <lua.hpp>
#include <luabind/object.hpp>

#include "engine/core/Logger.h"
#include "engine/core/TextConvert.h"
#include "engine/scene/Instance_Base.h"
#include "engine/scene/bindings/InstanceBindings.h"

namespace KavellEngine {

namespace {

// The C functions below are called by the interpreter. They keep only trivially destructible
// locals where an error can leave them, and let no C++ exception out.

// (table, key, value): table[key] = value, through the table's metamethods.
int SetFieldThunk(lua_State* state)
{
    lua_settop(state, 3);
    // A metamethod may raise an error here, which leaves by a long jump; callers therefore run
    // this through lua_pcall instead of setting the field directly.
    lua_settable(state, 1);
    return 0;
}

// (table, key, value): table[key] = nil while it still holds the value.
int ClearFieldThunk(lua_State* state)
{
    lua_settop(state, 3);
    lua_pushvalue(state, 2);
    lua_gettable(state, 1);
    if (lua_rawequal(state, -1, 3)) {
        lua_pushvalue(state, 2);
        lua_pushnil(state);
        lua_settable(state, 1);
    }
    return 0;
}

} // namespace

LuaInstanceObjects::LuaInstanceObjects() = default;

LuaInstanceObjects::~LuaInstanceObjects()
{
    // Virtual dispatch in the base destructor no longer reaches this class's override, so the call
    // has to be made here.
    CloseState();
}

bool LuaInstanceObjects::Initialize()
{
    if (!LuaScriptState::Initialize()) {
        return false;
    }
    // Attach reads the global Instance_Base to reach its metatable, so the script state has to be
    // set up first.
    m_Functions.Attach(GetState(), "Instance_Base");
    return true;
}

void LuaInstanceObjects::CloseState()
{
    // The references are dropped without luaL_unref because they go with the state. A later
    // ReleaseInstanceObject finds no entry and returns before touching Lua.
    m_Objects.clear();
    m_Functions.Detach();
    LuaScriptState::CloseState();
}

LuaInstanceObjects::InstanceObject* LuaInstanceObjects::FindObject(const Instance_Base& instance)
{
    const auto found = m_Objects.find(&instance);
    // An address can be reused by a new instance, so a matching key is not enough: the stored
    // handle must still be valid and equal the instance's own.
    if (found == m_Objects.end() || !found->second.handle.IsValid() || found->second.handle != instance.GetHandle()) {
        return nullptr;
    }
    return &found->second;
}

const LuaInstanceObjects::InstanceObject* LuaInstanceObjects::FindObject(const Instance_Base& instance) const
{
    return const_cast<LuaInstanceObjects*>(this)->FindObject(instance);
}

void LuaInstanceObjects::CreateInstanceObject(Instance_Base& instance, Instance_Base* parent)
{
    if (!GetState() || !instance.GetHandle().IsValid() || FindObject(instance)) {
        return;
    }
    // An entry left for an earlier instance at the same address.
    ReleaseInstanceObject(instance);

    lua_State* state = GetState();
    const int top = lua_gettop(state);
    try {
        PushInstanceScriptObject(state, instance);
    } catch (const std::exception& error) {
        KAVELL_LOG(kErrorChannel, u"No script object for %s: %S", instance.GetFullName(), error.what());
        lua_settop(state, top);
        return;
    }
    // This has to come before luaL_ref, which pops the object from the stack.
    m_Functions.WatchObjects(state, -1);
    InstanceObject entry;
    entry.handle = instance.GetHandle();
    entry.reference = luaL_ref(state, LUA_REGISTRYINDEX);
    const std::string name = WideToAnsi(instance.GetName().View());

    const InstanceObject* parentEntry = parent ? FindObject(*parent) : nullptr;
    if (parentEntry) {
        lua_pushcfunction(state, &OnPcallError);
        lua_pushcfunction(state, &SetFieldThunk);
        lua_rawgeti(state, LUA_REGISTRYINDEX, parentEntry->reference);
        lua_pushlstring(state, name.data(), name.size());
        lua_rawgeti(state, LUA_REGISTRYINDEX, entry.reference);
        // The handler index is absolute. With top = 4, the handler is at 5, the thunk at 6 and its
        // three arguments at 7 to 9.
        const int status = lua_pcall(state, 3, 0, top + 1);
        if (status == LUA_OK) {
            entry.parent = parent->GetHandle();
            entry.nameInParent = name;
            entry.namedInParent = true;
        } else {
            // A failed assignment costs only the name in the parent: the object is still kept
            // below and the engine can call its functions.
            OnCallError(state, status);
        }
        lua_settop(state, top);
    }
    if (name == "root") {
        lua_pushglobaltable(state);
        lua_pushliteral(state, "root");
        lua_rawgeti(state, LUA_REGISTRYINDEX, entry.reference);
        lua_rawset(state, -3);
        lua_settop(state, top);
    }
    // Stored last, so a script run by the assignment above cannot get this instance called through
    // a half-filled entry.
    m_Objects[&instance] = std::move(entry);
}

void LuaInstanceObjects::ReleaseInstanceObject(Instance_Base& instance)
{
    const auto found = m_Objects.find(&instance);
    if (found == m_Objects.end()) {
        return;
    }
    // The entry leaves the map before any Lua code runs, so a nested release or call for this
    // instance finds nothing and the references are freed once.
    InstanceObject entry = std::move(found->second);
    m_Objects.erase(found);
    if (!GetState()) {
        return;
    }
    lua_State* state = GetState();
    ScriptFunctionCache::Release(state, entry.functions);
    const int top = lua_gettop(state);
    const Instance_Base* parent = entry.namedInParent ? entry.parent.GetAs<Instance_Base>() : nullptr;
    // The thunk clears the field only if it still holds this object. If two children are both
    // named "icon", the second replaces the first in the field, and releasing the first then
    // leaves the second in place.
    if (const InstanceObject* parentEntry = parent ? FindObject(*parent) : nullptr) {
        lua_pushcfunction(state, &OnPcallError);
        lua_pushcfunction(state, &ClearFieldThunk);
        lua_rawgeti(state, LUA_REGISTRYINDEX, parentEntry->reference);
        lua_pushlstring(state, entry.nameInParent.data(), entry.nameInParent.size());
        lua_rawgeti(state, LUA_REGISTRYINDEX, entry.reference);
        const int status = lua_pcall(state, 3, 0, top + 1);
        if (status != LUA_OK) {
            OnCallError(state, status);
        }
        lua_settop(state, top);
    }
    // Freed last, since the comparison in the parent's field needs the object pushed from this
    // reference.
    luaL_unref(state, LUA_REGISTRYINDEX, entry.reference);
}

void LuaInstanceObjects::PushInstanceObject(lua_State* state, const Instance_Base* instance) const
{
    const InstanceObject* entry = instance ? FindObject(*instance) : nullptr;
    if (entry && state == GetState()) {
        lua_rawgeti(state, LUA_REGISTRYINDEX, entry->reference);
    } else {
        lua_pushnil(state);
    }
}

luabind::object LuaInstanceObjects::GetInstanceObject(const Instance_Base* instance) const
{
    if (!GetState()) {
        return luabind::object();
    }
    PushInstanceObject(GetState(), instance);
    // The luabind object takes its own reference to the value, so the stack slot can be popped
    // right after.
    luabind::object object(luabind::from_stack(GetState(), -1));
    lua_pop(GetState(), 1);
    return object;
}

void LuaInstanceObjects::CallFunction(Instance_Base& instance, const char* function)
{
    CallInstance(instance, function, nullptr, nullptr);
}

void LuaInstanceObjects::CallFunction(Instance_Base& instance, const char* function, const String& argument)
{
    const std::string text = WideToAnsi(argument.View());
    CallInstance(instance, function, &text, nullptr);
}

void LuaInstanceObjects::CallFunction(Instance_Base& instance, const char* function, int32_t argument)
{
    CallInstance(instance, function, nullptr, &argument);
}

int LuaInstanceObjects::FindFunction(Instance_Base& instance, InstanceObject*& entry, const char* function,
                                     int handler)
{
    int reference = LUA_NOREF;
    // A kept LUA_NOREF also counts as found, so a function the object lacks is not looked up again
    // on every call.
    if (m_Functions.FindKept(entry->functions, function, reference)) {
        return reference;
    }
    lua_State* state = GetState();
    // Taken before the lookup so that changes made during it are noticed. If the version is 7 here
    // and a script raises it to 8, the result is kept as of 7 and the next FindKept rejects it.
    const uint64_t version = m_Functions.Version();
    const int status = m_Functions.LookUp(state, entry->reference, function, handler, reference);
    // Looking a field up can run scripts, and they can remove the instance.
    entry = FindObject(instance);
    if (status != LUA_OK) {
        OnCallError(state, status);
    } else if (entry) {
        // The cache now owns the reference and frees it when it is replaced or the instance is
        // released.
        m_Functions.Keep(state, entry->functions, function, reference, version);
        return reference;
    }
    // Nobody keeps the reference on this path, so it is freed here; luaL_unref ignores LUA_NOREF.
    luaL_unref(state, LUA_REGISTRYINDEX, reference);
    return LUA_NOREF;
}

void LuaInstanceObjects::CallInstance(Instance_Base& instance, const char* function, const std::string* text,
                                      const int32_t* number)
{
    lua_State* state = GetState();
    InstanceObject* entry = state ? FindObject(instance) : nullptr;
    if (!entry) {
        return;
    }
    const int top = lua_gettop(state);
    lua_pushcfunction(state, &OnPcallError);
    // FindFunction may change entry, even to null, but a result other than LUA_NOREF means entry
    // is valid for the pushes below.
    const int reference = FindFunction(instance, entry, function, top + 1);
    if (reference == LUA_NOREF) {
        lua_settop(state, top);
        return;
    }
    // Once on the stack, the function and the object stay alive even if the called script releases
    // the instance and its references.
    lua_rawgeti(state, LUA_REGISTRYINDEX, reference);
    lua_rawgeti(state, LUA_REGISTRYINDEX, entry->reference);
    // Self is the first argument, so a call with text or a number passes two.
    int arguments = 1;
    if (text) {
        lua_pushlstring(state, text->data(), text->size());
        ++arguments;
    } else if (number) {
        lua_pushinteger(state, *number);
        ++arguments;
    }
    const int status = lua_pcall(state, arguments, 0, top + 1);
    if (status != LUA_OK) {
        OnCallError(state, status);
    }
    lua_settop(state, top);
}

} // namespace KavellEngine
