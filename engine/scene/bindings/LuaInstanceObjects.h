#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/Handle.h"
#include "engine/core/LuaScriptState.h"
#include "engine/core/Singleton.h"
#include "engine/scene/IInstanceScripts.h"
#include "engine/scene/bindings/ScriptFunctionCache.h"

namespace KavellEngine {

// The script state with the instances' script objects: each live instance of the tree has one,
// kept as the field of its name in its parent's object ("root" also as a global), and the
// engine calls the functions of fixed names that the object defines.
class LuaInstanceObjects : public LuaScriptState,
                           public IInstanceScripts,
                           public Singleton<LuaInstanceObjects> {
public:
    using Singleton<LuaInstanceObjects>::Get;

    LuaInstanceObjects();
    ~LuaInstanceObjects() override;

    // IScriptService
    bool Initialize() override;
    IInstanceScripts* GetInstanceScripts() override { return this; }

    // IInstanceScripts
    void CreateInstanceObject(Instance_Base& instance, Instance_Base* parent) override;
    void ReleaseInstanceObject(Instance_Base& instance) override;
    void CallFunction(Instance_Base& instance, const char* function) override;
    void CallFunction(Instance_Base& instance, const char* function, const String& argument) override;
    void CallFunction(Instance_Base& instance, const char* function, int32_t argument) override;
    bool DoString(const String& text) override { return LuaScriptState::DoString(text); }

    // Pushes the instance's script object, or nil when it has none.
    void PushInstanceObject(lua_State* state, const Instance_Base* instance) const;
    // The same as a value; nil when there is none.
    luabind::object GetInstanceObject(const Instance_Base* instance) const;

protected:
    void CloseState() override;
    void OnChunkRun() override { m_Functions.Invalidate(); }

private:
    struct InstanceObject {
        WeakHandle handle;
        int reference = -2;
        WeakHandle parent;
        std::string nameInParent;
        bool namedInParent = false;
        ScriptFunctionCache::KeptFunctions functions;
    };

    // Calls the instance's function of that name with self and at most one argument, protected.
    void CallInstance(Instance_Base& instance, const char* function, const std::string* text, const int32_t* number);
    const InstanceObject* FindObject(const Instance_Base& instance) const;
    InstanceObject* FindObject(const Instance_Base& instance);
    // The registry reference of the function of that name in the instance's object (its entry,
    // found again when a lookup ran), or LUA_NOREF.
    int FindFunction(Instance_Base& instance, InstanceObject*& entry, const char* function, int handler);

    std::unordered_map<const Instance_Base*, InstanceObject> m_Objects;
    ScriptFunctionCache m_Functions;
};

} // namespace KavellEngine
