/*
 * Prepares a Lua interpreter with libraries, search paths and class bindings, runs script files
 * and texts in it, and logs failures with location and traceback. Initialize has to succeed before
 * DoFile or DoString can run anything. Both pass their text through the preprocessor to RunChunk,
 * which loads it, calls OnChunkRun and executes it under OnPcallError. Run-time errors are
 * reported by that handler, while failures it does not see come back as result codes through
 * OnCallError; both ways end in ReportScriptError.
 */
#include "engine/core/LuaScriptState.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <lua.hpp>
#include <luabind/class.hpp>
#include <luabind/luabind.hpp>
#include <luabind/object.hpp>

#include "engine/core/Console.h"
#include "engine/core/Format.h"
#include "engine/core/Handle.h"
#include "engine/core/Logger.h"
#include "engine/core/PathUtil.h"
#include "engine/core/Reflection.h"
#include "engine/core/ScriptPreprocessor.h"
#include "engine/core/TextConvert.h"

namespace KavellEngine {

namespace {

// The C functions below are called by the interpreter. They keep only trivially destructible
// locals where an error can leave them, and let no C++ exception out.

int OnPanic(lua_State* state)
{
    // The program is aborted by Lua after this function returns, so everything known is logged
    // now: the message and a stack dump when a function is running, else the message alone as the
    // reason.
    try {
        const char* top = lua_tostring(state, -1);
        String text = String(u"!!! Lua Panic: ") + AnsiToWide(top ? top : "");
        String file;
        int line = 0;
        LuaScriptState* manager = LuaScriptState::Get();
        if (LuaScriptState::FindScriptLocation(state, 0, file, line)) {
            if (Logger* logger = Logger::Get()) {
                logger->WriteText(WideToUtf8(file.View()).c_str(), LuaScriptState::kErrorChannel, line, text.View());
            }
            if (manager) {
                manager->ReportScriptError(state, true, nullptr, WideToAnsi(LuaScriptState::DumpStack(state).View()).c_str());
            }
        } else if (manager) {
            text += u" (no stack info)";
            manager->ReportScriptError(state, true, nullptr, WideToAnsi(text.View()).c_str());
        }
    } catch (...) {
    }
    return 0;
}

// Lua puts a userdata's bytes behind a header that leaves them 8-byte aligned on this platform,
// while the binding layer keeps its objects there with the strictest alignment. Every block is
// therefore handed out at an offset that puts the bytes of userdata on that alignment.
void* AllocateShifted(void* userData, void* block, size_t, size_t size)
{
    // Read through the pointer given to lua_newstate, so the value must stay the same from the
    // first block to the last.
    const size_t shift = *static_cast<const size_t*>(userData);
    // Lua knows the shifted address; malloc's own address lies shift bytes lower, and realloc and
    // free accept no other.
    char* base = block ? static_cast<char*>(block) - shift : nullptr;
    if (size == 0) {
        std::free(base);
        return nullptr;
    }
    // The extra bytes make room for the shift. A failure returns plain null, not null plus the
    // shift, so Lua can recognise it.
    char* moved = static_cast<char*>(std::realloc(base, size + shift));
    return moved ? moved + shift : nullptr;
}

// The offset that aligns the bytes of userdata, measured on a state of its own.
size_t MeasureUserdataShift()
{
    size_t noShift = 0;
    lua_State* probe = lua_newstate(&AllocateShifted, &noShift);
    if (!probe) {
        return 0;
    }
    // The probe runs with a shift of 0, so this is where userdata falls without correction.
    const auto address = reinterpret_cast<uintptr_t>(lua_newuserdata(probe, 1));
    lua_close(probe);
    constexpr size_t kAlignment = alignof(std::max_align_t);
    // For an alignment of 16 and an address with remainder 8 the shift is 8; for remainder 0 the
    // outer modulo turns 16 into 0.
    return (kAlignment - address % kAlignment) % kAlignment;
}

void LogPreprocessorMessages(const ScriptPreprocessor& preprocessor)
{
    Logger* logger = Logger::Get();
    for (const ScriptDiagnostic& message : preprocessor.GetMessages()) {
        if (logger) {
            logger->WriteText(WideToUtf8(AnsiToWide(message.file).View()).c_str(), LuaScriptState::kLuaChannel, message.line,
                              AnsiToWide(message.text).View());
        }
    }
}

const char* ResultCodeName(int resultCode)
{
    // A run-time error is not listed, since OnCallError returns before it needs a name for it.
    switch (resultCode) {
    case LUA_ERRSYNTAX: return "LUA_ERRSYNTAX";
    case LUA_ERRMEM: return "LUA_ERRMEM";
    case LUA_ERRGCMM: return "LUA_ERRGCMM";
    case LUA_ERRERR: return "LUA_ERRERR";
    case LUA_ERRFILE: return "LUA_ERRFILE";
    default: return "(Unrecognized Lua error)";
    }
}

// The chunk name of a script file: "@" and its absolute path, so messages name the file.
std::string FileChunkName(const std::string& path)
{
    std::error_code error;
    // With an error_code the call does not throw; a folder that cannot be read leaves an empty
    // string.
    std::string folder = std::filesystem::current_path(error).string();
    std::string relative = path;
    // Slashes alone follow the script folder in the name, so FindScriptLocation can cut at the
    // last one: "ai\guard.lua" is logged as "guard.lua".
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return "@" + folder + "/input/script/" + relative;
}

} // namespace

LuaScriptState::LuaScriptState() = default;

LuaScriptState::~LuaScriptState()
{
    CloseState();
}

void LuaScriptState::CloseState()
{
    if (!m_State) {
        return;
    }
    // Has to come before lua_close, because destroying the luabind object releases a reference
    // inside the state.
    m_UtilityObject.reset();
    lua_close(m_State);
    m_State = nullptr;
    RInstanceClass::ClearLuaRegistrations();
}

bool LuaScriptState::Initialize()
{
    // A state that is already open is kept, and the call counts as a success.
    if (m_State) {
        return true;
    }
    // Set before the state exists, because lua_newstate makes its first allocation with it.
    m_AllocationShift = MeasureUserdataShift();
    m_State = lua_newstate(&AllocateShifted, &m_AllocationShift);
    if (!m_State) {
        return false;
    }
    try {
        // Libraries come first since SetSearchPaths needs the package table, and luabind::open
        // precedes each class registration.
        OpenLibraries();
        luabind::open(m_State);
        lua_atpanic(m_State, &OnPanic);
        SetSearchPaths();
        RegisterGlobals(m_State);
        RInstanceClass::ClearLuaRegistrations();
        for (RClass* record : RClass::GetClassList()) {
            if (RInstanceClass* instanceClass = CastToRInstanceClass(record)) {
                instanceClass->RegisterWithLua(m_State);
            }
        }
        RegisterUtilLib();
    } catch (const std::exception& error) {
        KAVELL_LOG(kErrorChannel, u"The script state could not be prepared: %S", error.what());
        // Clears m_State again, so a state that was prepared in part is not used and Initialize
        // may be tried once more.
        CloseState();
        return false;
    }
    return true;
}

void LuaScriptState::OpenLibraries()
{
    struct Library {
        const char* name;
        lua_CFunction open;
    };
    // Lua 5.1 kept the coroutine functions in the base library.
    static constexpr Library kLibraries[] = {
        {"_G", luaopen_base},     {"coroutine", luaopen_coroutine}, {LUA_LOADLIBNAME, luaopen_package},
        {"table", luaopen_table}, {"io", luaopen_io},               {"os", luaopen_os},
        {"string", luaopen_string}, {"math", luaopen_math},         {"debug", luaopen_debug},
    };
    for (const Library& library : kLibraries) {
        // The library ends up both in the table of loaded modules and as a global. The debug
        // library in the list is what ReportScriptError takes its traceback from.
        luaL_requiref(m_State, library.name, library.open, 1);
        lua_pop(m_State, 1);
    }
}

void LuaScriptState::SetSearchPaths()
{
    lua_getglobal(m_State, LUA_LOADLIBNAME);
    // Both patterns are relative to the working folder, and the first match wins: a module there
    // goes before one of the same name in input/script.
    lua_pushstring(m_State, "?.lua;input/script/?.lua");
    lua_setfield(m_State, -2, "path");
    // No native code: compiled modules would come from the working folder, which data and
    // downloads can reach.
    lua_pushstring(m_State, "");
    lua_setfield(m_State, -2, "cpath");
    // Removes the function from the table scripts see.
    lua_pushnil(m_State);
    lua_setfield(m_State, -2, "loadlib");
    lua_pop(m_State, 1);
}

void LuaScriptState::RegisterUtilLib()
{
    // Handles reach scripts as values (an emitter's, for one) that tell whether their object
    // still lives.
    luabind::module(m_State)[luabind::class_<WeakHandle>("WeakHandle").def("IsValid", &WeakHandle::IsValid)];
    luabind::module(m_State)[luabind::class_<LuaUtilLib>("kavell")];
    // Built from a pointer, so the script side refers to the member m_UtilLib and does not delete
    // it.
    m_UtilityObject = std::make_unique<luabind::object>(m_State, &m_UtilLib);
    luabind::globals(m_State)["kavell"] = *m_UtilityObject;
}

void LuaScriptState::RegisterConsoleFunctions(Console& console)
{
    console.RegisterFunction(String(u"lua.dofile"), 1, this);
    console.RegisterFunction(String(u"lua.dostring"), 1, this);
}

void LuaScriptState::OnCommand(const StringList& args)
{
    // The names compared here are those given to RegisterFunction. The bool results are dropped,
    // since failures are logged along the way.
    const String& command = ConsoleArg(args, 0);
    if (command == u"lua.dofile") {
        DoFile(ConsoleArg(args, 1));
    } else if (command == u"lua.dostring") {
        DoString(ConsoleArg(args, 1));
    }
}

// ---- Running scripts ----

bool LuaScriptState::DoFile(const String& path)
{
    if (!m_State) {
        return false;
    }
    // Stands before the preprocessor call, so a path that leaves the script folder is logged but
    // not opened.
    if (!IsContainedRelativePath(path.View())) {
        KAVELL_LOG(kErrorChannel, u"Script path refused, it leaves the script folder: %s", path);
        return false;
    }
    const std::string narrowPath = WideToAnsi(path.View());
    ScriptPreprocessor preprocessor;
    std::string output;
    const bool processed = preprocessor.ProcessFile(narrowPath, output);
    // Logged before the result is tested, otherwise the diagnostics of a failed file would be
    // lost.
    LogPreprocessorMessages(preprocessor);
    if (!processed) {
        return false;
    }
    return RunChunk(output, FileChunkName(narrowPath));
}

bool LuaScriptState::DoString(const String& text)
{
    if (!m_State) {
        return false;
    }
    ScriptPreprocessor preprocessor;
    std::string output;
    const bool processed = preprocessor.ProcessString(WideToAnsi(text.View()), output);
    LogPreprocessorMessages(preprocessor);
    if (!processed) {
        return false;
    }
    // Cuts at the first NUL, since the same text is passed on as a C string for the chunk name. If
    // there is none, min picks the size over npos and nothing is cut.
    output.resize(std::min(output.find('\0'), output.size()));
    return RunChunk(output, output);
}

// Saves the stack height and restores it at the end, so it can also run while another script is
// active. With a height of 0 the handler sits in slot 1 and the chunk in slot 2.
bool LuaScriptState::RunChunk(const std::string& text, const std::string& chunkName)
{
    lua_State* state = m_State;
    const int top = lua_gettop(state);
    lua_pushcfunction(state, &OnPcallError);
    int status = luaL_loadbuffer(state, text.data(), text.size(), chunkName.c_str());
    if (status == LUA_OK) {
        // Reached for a chunk that loaded, before its first statement runs; a syntax error skips
        // it.
        OnChunkRun();
        status = lua_pcall(state, 0, 0, top + 1);
    }
    if (status != LUA_OK) {
        OnCallError(state, status);
    }
    lua_settop(state, top);
    return status == LUA_OK;
}

// ---- Error reports ----

int LuaScriptState::OnPcallError(lua_State* state)
{
    // No C++ exception may pass through the interpreter's frames. The message is left on the
    // stack, so returning 1 hands the same error value on to lua_pcall.
    try {
        if (LuaScriptState* manager = LuaScriptState::Get()) {
            manager->ReportScriptError(state, false, nullptr, "error while in lua pcall");
        }
    } catch (...) {
    }
    return 1;
}

void LuaScriptState::OnCallError(lua_State* state, int resultCode)
{
    // The handler reported run-time errors while the stack was intact. Load, memory and handler
    // errors pass this test and are reported here by their code's name.
    if (resultCode == LUA_ERRRUN) {
        return;
    }
    ReportScriptError(state, true, nullptr, ResultCodeName(resultCode));
}

void LuaScriptState::ReportScriptError(lua_State* state, bool takeMessage, const char* typeName, const char* reason)
{
    String message;
    // A table or number as the error value gives no message line, and it stays on the stack even
    // with takeMessage; the callers reset the height themselves.
    if (lua_gettop(state) >= 1 && lua_type(state, -1) == LUA_TSTRING) {
        message = AnsiToWide(lua_tostring(state, -1));
        if (takeMessage) {
            lua_pop(state, 1);
        }
    }
    String traceback;
    lua_getglobal(state, "debug");
    // Scripts can replace the global, so its type is checked before the field is read.
    if (lua_type(state, -1) == LUA_TTABLE) {
        lua_getfield(state, -1, "traceback");
        lua_remove(state, -2);
        if (lua_pcall(state, 0, 1, 0) == LUA_OK && lua_type(state, -1) == LUA_TSTRING) {
            traceback = AnsiToWide(lua_tostring(state, -1));
        }
    }
    // Removes the single value left by the steps above, whether that is the global itself, the
    // traceback or the error it raised.
    lua_pop(state, 1);

    String report;
    if (!message.IsEmpty()) {
        report += Format(u"message: %s\n", message);
    }
    if (reason && *reason) {
        report += Format(u"reason : %S\n", reason);
    }
    if (typeName) {
        report += Format(u"type   : %S\n", typeName);
    }
    if (!traceback.IsEmpty()) {
        report += Format(u"----------------\n%s", traceback);
    }
    Logger* logger = Logger::Get();
    // Returns only now, so that the message is popped as asked even when nobody receives the
    // report.
    if (!logger) {
        return;
    }
    // A failure with no script running (a chunk that does not load) is reported all the same.
    String file;
    int line = 0;
    // When a chunk fails by itself at the outermost level, the handler is level 0 and the chunk
    // level 1; level 2 is missing, so the chunk is reported with "~" before its name.
    if (FindScriptLocation(state, 2, file, line)) {
        logger->WriteText(WideToUtf8(file.View()).c_str(), kErrorChannel, line, report.View());
    } else {
        logger->WriteText(nullptr, kErrorChannel, 0, report.View());
    }
}

void LuaScriptState::LogScriptText(lua_State* state, uint32_t channel, int valueIndex)
{
    // Pushing the copy below would make a negative index point to another slot.
    const int value = lua_absindex(state, valueIndex);
    if (channel == kErrorChannel) {
        // ReportScriptError reads its message from the top of the stack, so the value is copied
        // there and the copy popped afterwards.
        lua_pushvalue(state, value);
        ReportScriptError(state, false, nullptr, "logerror()");
        lua_pop(state, 1);
        return;
    }
    String text;
    if (lua_type(state, value) == LUA_TSTRING) {
        text = AnsiToWide(lua_tostring(state, value));
    } else if (!lua_isnil(state, value)) {
        // Reached by values that are neither string nor nil. The failed conversion is reported as
        // an error, then the line itself is still logged, with empty text.
        const int top = lua_gettop(state);
        lua_pushvalue(state, value);
        ReportScriptError(state, true, "char const*", "object_cast failed");
        lua_settop(state, top);
    }
    Logger* logger = Logger::Get();
    if (!logger) {
        return;
    }
    String file;
    int line = 0;
    // Skips the bound C function at level 0 to name the script line that asked for the log.
    if (FindScriptLocation(state, 1, file, line)) {
        logger->WriteText(WideToUtf8(file.View()).c_str(), channel, line, text.View());
    } else {
        logger->WriteText(__FILE__, channel, __LINE__, text.View());
    }
}

bool LuaScriptState::FindScriptLocation(lua_State* state, int level, String& file, int& line)
{
    lua_Debug record;
    bool lowered = false;
    // Walks towards the innermost function until a level exists. It ends below 0 when nothing
    // runs, and then file and line keep their old values.
    while (!lua_getstack(state, level, &record)) {
        --level;
        lowered = true;
        if (level < 0) {
            return false;
        }
    }
    lua_getinfo(state, "lS", &record);
    String name = AnsiToWide(record.source ? record.source : "");
    // The loop stops at the first kind of separator it finds. Without a separator the source is
    // kept in full, including a leading "@".
    for (char16_t separator : {u'/', u'\\'}) {
        const size_t last = name.ReverseFind(separator);
        if (last != String::npos) {
            if (last + 1 < name.Length()) {
                name = name.Mid(last + 1);
            }
            break;
        }
    }
    file = lowered ? String(u"~") + name : name;
    line = record.currentline;
    return true;
}

String LuaScriptState::DumpStack(lua_State* state)
{
    String dump;
    // Slots count from 1 at the bottom, so an empty stack gives an empty string. Reading by exact
    // type leaves the values unchanged.
    for (int index = lua_gettop(state); index >= 1; --index) {
        switch (lua_type(state, index)) {
        case LUA_TBOOLEAN:
            dump += Format(u"[%02d] %s\n", index, String(lua_toboolean(state, index) ? u"true" : u"false"));
            break;
        case LUA_TNUMBER: dump += Format(u"[%02d] %g\n", index, static_cast<double>(lua_tonumber(state, index))); break;
        case LUA_TSTRING: dump += Format(u"[%02d] '%S'\n", index, lua_tostring(state, index)); break;
        default: dump += Format(u"[%02d] (%S)\n", index, luaL_typename(state, index)); break;
        }
    }
    return dump;
}

} // namespace KavellEngine
