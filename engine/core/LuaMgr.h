#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/EngineServices.h"
#include "engine/core/Handle.h"
#include "engine/core/IConsoleHandler.h"
#include "engine/core/Singleton.h"
#include "engine/scene/IInstanceScripts.h"

#include <luabind/object_fwd.hpp>

struct lua_State;

namespace KavellEngine {

// The class of the script global "kavell": no fields, no methods.
class LuaUtilLib {};

// The one script state of the program and everything that crosses between the engine and
// scripts: the standard libraries and the binding layer, the global script functions, the
// bindings of every reflected instance class, script files and texts (through the script
// preprocessor), the instances' script objects and the functions the engine calls on them.
// Every script failure becomes an error report through the logger; the engine goes on.
//
// Script texts (paths, console lines, logged texts, instance names used as keys) are narrow in
// Windows-1252. Functions bound for scripts fail by throwing C++ exceptions, which the binding
// layer turns into script errors.
class LuaMgr : public IConsoleHandler,
               public Singleton<LuaMgr>,
               public IScriptService,
               public IInstanceScripts {
public:
    // Channels of LogScriptText, as the logger names them.
    static constexpr uint32_t kErrorChannel = 1;
    static constexpr uint32_t kWarningChannel = 2;
    static constexpr uint32_t kLuaChannel = 0x8000;

    LuaMgr();
    ~LuaMgr() override;
    LuaMgr(const LuaMgr&) = delete;
    LuaMgr& operator=(const LuaMgr&) = delete;

    // IScriptService
    bool Initialize() override;
    void RegisterConsoleFunctions(Console& console) override;
    IInstanceScripts* GetInstanceScripts() override { return this; }

    // "lua.dofile" and "lua.dostring".
    void OnCommand(const StringList& args) override;

    // A script file below the script folder ("input/script"), preprocessed, loaded and run.
    // False when the path leaves the script folder, the file cannot be preprocessed, or loading
    // or running fails.
    bool DoFile(const String& path);
    // Script text, preprocessed, loaded and run.
    bool DoString(const String& text) override;

    // IInstanceScripts
    void CreateInstanceObject(Instance_Base& instance, Instance_Base* parent) override;
    void ReleaseInstanceObject(Instance_Base& instance) override;
    void CallFunction(Instance_Base& instance, const char* function) override;
    void CallFunction(Instance_Base& instance, const char* function, const String& argument) override;
    void CallFunction(Instance_Base& instance, const char* function, int32_t argument) override;

    lua_State* GetState() const { return m_State; }
    // Pushes the instance's script object, or nil when it has none.
    void PushInstanceObject(lua_State* state, const Instance_Base* instance) const;
    // The same as a value; nil when there is none.
    luabind::object GetInstanceObject(const Instance_Base* instance) const;

    // Builds the report of a failure (message, reason, native type, traceback) and writes it
    // through the logger at the script location two levels up; the message is the string on
    // top of the stack, popped when `takeMessage`.
    void ReportScriptError(lua_State* state, bool takeMessage, const char* typeName, const char* reason);
    // A call that ended with this result code: run-time errors were reported already.
    void OnCallError(lua_State* state, int resultCode);
    // The body of the globals log, logwarn and logerror, for the value at the stack index.
    void LogScriptText(lua_State* state, uint32_t channel, int valueIndex);

    // The file name and current line of the function running at the level (0 the innermost);
    // a missing level is taken from below and its name marked with "~". False without any.
    static bool FindScriptLocation(lua_State* state, int level, String& file, int& line);
    // One line per stack slot, the top first.
    static String DumpStack(lua_State* state);

private:
    struct InstanceObject {
        WeakHandle handle;
        int reference = -2;
        WeakHandle parent;
        std::string nameInParent;
        bool namedInParent = false;
    };

    void OpenLibraries();
    void SetSearchPaths();
    void RegisterGlobals();
    void RegisterUtilLib();
    // Loads the text under the chunk name and runs it protected; false on any failure.
    bool RunChunk(const std::string& text, const std::string& chunkName);
    // Calls the instance's function of that name with self and at most one argument, protected.
    void CallInstance(Instance_Base& instance, const char* function, const std::string* text, const int32_t* number);
    const InstanceObject* FindObject(const Instance_Base& instance) const;
    void CloseState();

    lua_State* m_State = nullptr;
    // Read by the state's allocator, so it lives as long as the state.
    size_t m_AllocationShift = 0;
    LuaUtilLib m_UtilLib;
    std::unique_ptr<luabind::object> m_UtilityObject;
    std::unordered_map<const Instance_Base*, InstanceObject> m_Objects;
};

} // namespace KavellEngine
