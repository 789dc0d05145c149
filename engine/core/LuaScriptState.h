#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/EngineServices.h"
#include "engine/core/IConsoleHandler.h"
#include "engine/core/Singleton.h"

#include <luabind/object_fwd.hpp>

struct lua_State;

namespace KavellEngine {

// The class of the script global "kavell": no fields, no methods.
class LuaUtilLib {};

// The one script state of the program: the standard libraries and the binding layer, the
// bindings of every reflected instance class, script files and texts (through the script
// preprocessor) and the error reports. Every script failure becomes an error report through the
// logger; the engine goes on. The layers above add the instances' script objects and the global
// script functions (LuaMgr).
//
// Script texts (paths, console lines, logged texts, instance names used as keys) are narrow in
// Windows-1252. Functions bound for scripts fail by throwing C++ exceptions, which the binding
// layer turns into script errors.
class LuaScriptState : public IConsoleHandler, public Singleton<LuaScriptState>, public IScriptService {
public:
    // Channels of LogScriptText, as the logger names them.
    static constexpr uint32_t kErrorChannel = 1;
    static constexpr uint32_t kWarningChannel = 2;
    static constexpr uint32_t kLuaChannel = 0x8000;

    LuaScriptState();
    ~LuaScriptState() override;
    LuaScriptState(const LuaScriptState&) = delete;
    LuaScriptState& operator=(const LuaScriptState&) = delete;

    // IScriptService
    bool Initialize() override;
    void RegisterConsoleFunctions(Console& console) override;

    // "lua.dofile" and "lua.dostring".
    void OnCommand(const StringList& args) override;

    // A script file below the script folder ("input/script"), preprocessed, loaded and run.
    // False when the path leaves the script folder, the file cannot be preprocessed, or loading
    // or running fails.
    bool DoFile(const String& path);
    // Script text, preprocessed, loaded and run.
    bool DoString(const String& text);

    lua_State* GetState() const { return m_State; }

    // Builds the report of a failure (message, reason, native type, traceback) and writes it
    // through the logger at the script location two levels up; the message is the string on
    // top of the stack, popped when `takeMessage`.
    void ReportScriptError(lua_State* state, bool takeMessage, const char* typeName, const char* reason);
    // A call that ended with this result code: run-time errors were reported already.
    void OnCallError(lua_State* state, int resultCode);
    // The body of the globals log, logwarn and logerror, for the value at the stack index.
    void LogScriptText(lua_State* state, uint32_t channel, int valueIndex);

    // The message handler of every protected call: reports the error while its stack still
    // stands and leaves the message as the error value.
    static int OnPcallError(lua_State* state);
    // The file name and current line of the function running at the level (0 the innermost);
    // a missing level is taken from below and its name marked with "~". False without any.
    static bool FindScriptLocation(lua_State* state, int level, String& file, int& line);
    // One line per stack slot, the top first.
    static String DumpStack(lua_State* state);

protected:
    // The global script functions of the layers above, registered after the libraries and
    // before the class bindings.
    virtual void RegisterGlobals(lua_State*) {}
    // Closes the state; what refers into it is dropped first.
    virtual void CloseState();
    // A script chunk is about to run: it may change anything scripts reach.
    virtual void OnChunkRun() {}

private:
    void OpenLibraries();
    void SetSearchPaths();
    void RegisterUtilLib();
    // Loads the text under the chunk name and runs it protected; false on any failure.
    bool RunChunk(const std::string& text, const std::string& chunkName);

    lua_State* m_State = nullptr;
    // Read by the state's allocator, so it lives as long as the state.
    size_t m_AllocationShift = 0;
    LuaUtilLib m_UtilLib;
    std::unique_ptr<luabind::object> m_UtilityObject;
};

} // namespace KavellEngine
