/*
 * Runs a Lua interpreter for the engine, gives instances script objects in it and turns script
 * failures into log reports. Until Initialize has succeeded no script runs and no instance gets a
 * script object. Script text goes through the preprocessor to RunChunk, and engine calls go
 * through CallInstance; both put OnPcallError under the call, so a run-time error is reported
 * while its stack still stands. Script objects are registry references kept in m_Objects, keyed by
 * instance address and checked by handle. Calls into scripts put the stack back to the height they
 * found.
 */
#include "engine/core/LuaMgr.h"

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
#include "engine/core/LuaGlobals.h"
#include "engine/core/Logger.h"
#include "engine/core/PathUtil.h"
#include "engine/core/Reflection.h"
#include "engine/core/ScriptPreprocessor.h"
#include "engine/core/TextConvert.h"
#include "engine/scene/Instance_Base.h"
#include "engine/scene/bindings/InstanceBindings.h"

namespace KavellEngine {

namespace {

// The C functions below are called by the interpreter. They keep only trivially destructible
// locals where an error can leave them, and let no C++ exception out.

// The message handler of every protected call: reports the error while its stack still stands
// and leaves the message as the error value.
int OnPcallError(lua_State* state)
{
    // Exceptions stop here because the frames above belong to the interpreter. The report leaves
    // the message on the stack (takeMessage is false), so it is still on top for the return below.
    try {
        if (LuaMgr* manager = LuaMgr::Get()) {
            manager->ReportScriptError(state, false, nullptr, "error while in lua pcall");
        }
    } catch (...) {
    }
    return 1;
}

// (object, name[, argument]): calls object:name(argument) when the field is a function.
int CallMethodThunk(lua_State* state)
{
    // Counted before anything is pushed: 2 for object and name, 3 with an argument. The lookup may
    // run metamethods that raise errors, so this function has to be entered through a protected
    // call.
    const int arguments = lua_gettop(state);
    lua_pushvalue(state, 2);
    lua_gettable(state, 1);
    // An object without such a function is no failure: nothing is called and nothing is reported.
    if (lua_type(state, -1) != LUA_TFUNCTION) {
        return 0;
    }
    lua_pushvalue(state, 1);
    for (int index = 3; index <= arguments; ++index) {
        lua_pushvalue(state, index);
    }
    // The name is dropped and the object becomes self. With an argument, arguments is 3 and the
    // function gets 2 values; without one it is 2 and the function gets self alone. Results are
    // discarded.
    lua_call(state, arguments - 1, 0);
    return 0;
}

// (table, key, value): table[key] = value, through the table's metamethods.
int SetFieldThunk(lua_State* state)
{
    // lua_settable takes the value from the top and the key from below it, so the stack has to end
    // at slot 3.
    lua_settop(state, 3);
    lua_settable(state, 1);
    return 0;
}

// (table, key, value): table[key] = nil while it still holds the value.
int ClearFieldThunk(lua_State* state)
{
    lua_settop(state, 3);
    lua_pushvalue(state, 2);
    lua_gettable(state, 1);
    // The comparison is raw and runs no __eq metamethod. If a script has stored something else
    // under the name since, that newer value stays.
    if (lua_rawequal(state, -1, 3)) {
        lua_pushvalue(state, 2);
        lua_pushnil(state);
        lua_settable(state, 1);
    }
    return 0;
}

// Lua calls this for an error outside every protected call and aborts the program once it returns,
// so the failure is logged here or not at all.
int OnPanic(lua_State* state)
{
    try {
        const char* top = lua_tostring(state, -1);
        String text = String(u"!!! Lua Panic: ") + AnsiToWide(top ? top : "");
        String file;
        int line = 0;
        LuaMgr* manager = LuaMgr::Get();
        if (LuaMgr::FindScriptLocation(state, 0, file, line)) {
            if (Logger* logger = Logger::Get()) {
                logger->WriteText(WideToUtf8(file.View()).c_str(), LuaMgr::kErrorChannel, line, text.View());
            }
            if (manager) {
                // The dump is built before ReportScriptError runs, so it still shows the error
                // message that the report then pops.
                manager->ReportScriptError(state, true, nullptr, WideToAnsi(LuaMgr::DumpStack(state).View()).c_str());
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
    // With a shift of 8, a block that malloc placed at 0x1000 is known to Lua as 0x1008, and 8 is
    // taken off again before realloc or free sees it. The shift must therefore not change while a
    // block of the state is alive.
    const size_t shift = *static_cast<const size_t*>(userData);
    char* base = block ? static_cast<char*>(block) - shift : nullptr;
    if (size == 0) {
        std::free(base);
        return nullptr;
    }
    // A null base makes realloc allocate a new block. When realloc fails the old block stays
    // valid, and the null result tells Lua so.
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
    // The address is kept as a number because the block itself is gone after lua_close.
    const auto address = reinterpret_cast<uintptr_t>(lua_newuserdata(probe, 1));
    lua_close(probe);
    constexpr size_t kAlignment = alignof(std::max_align_t);
    // With an alignment of 16, an address 8 past a boundary gives (16 - 8) % 16 = 8. An aligned
    // address gives 16 % 16 = 0; without the outer remainder it would be shifted by a needless 16.
    return (kAlignment - address % kAlignment) % kAlignment;
}

// DoFile and DoString call this before they look at the result, so the messages of a failed
// preprocessing are logged too.
void LogPreprocessorMessages(const ScriptPreprocessor& preprocessor)
{
    Logger* logger = Logger::Get();
    for (const ScriptDiagnostic& message : preprocessor.GetMessages()) {
        if (logger) {
            logger->WriteText(WideToUtf8(AnsiToWide(message.file).View()).c_str(), LuaMgr::kLuaChannel, message.line,
                              AnsiToWide(message.text).View());
        }
    }
}

// LUA_ERRRUN has no case of its own because OnCallError returns before it asks for that name.
const char* ResultCodeName(int resultCode)
{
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
    // The error_code form does not throw for a folder that cannot be read; the name then starts
    // with "@/input/script/".
    std::string folder = std::filesystem::current_path(error).string();
    std::string relative = path;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    // "ui\menu.lua" ends as "/input/script/ui/menu.lua" behind "@" and the folder.
    // FindScriptLocation later cuts this at the last slash to "menu.lua", which removes the "@" as
    // well.
    return "@" + folder + "/input/script/" + relative;
}

} // namespace

LuaMgr::LuaMgr() = default;

LuaMgr::~LuaMgr()
{
    CloseState();
}

// Does nothing without a state, so the destructor may follow a failed Initialize.
void LuaMgr::CloseState()
{
    if (!m_State) {
        return;
    }
    // The luabind object gives its registry reference back when destroyed, so it has to go while
    // the state is still open. The entries in m_Objects hold plain numbers and need no such step,
    // since the registry ends with the state.
    m_UtilityObject.reset();
    m_Objects.clear();
    lua_close(m_State);
    m_State = nullptr;
    RInstanceClass::ClearLuaRegistrations();
}

// A second call with a state open changes nothing and returns true. After a failure m_State is
// null again, so the call can be repeated.
bool LuaMgr::Initialize()
{
    if (m_State) {
        return true;
    }
    // Must be set before lua_newstate, which already allocates through AllocateShifted and reads
    // the shift by pointer.
    m_AllocationShift = MeasureUserdataShift();
    m_State = lua_newstate(&AllocateShifted, &m_AllocationShift);
    if (!m_State) {
        return false;
    }
    try {
        // The order matters: SetSearchPaths edits the package table that OpenLibraries creates,
        // and luabind has to be open before classes are registered with it.
        OpenLibraries();
        luabind::open(m_State);
        lua_atpanic(m_State, &OnPanic);
        SetSearchPaths();
        RegisterLuaGlobals(m_State);
        RInstanceClass::ClearLuaRegistrations();
        for (RClass* record : RClass::GetClassList()) {
            if (RInstanceClass* instanceClass = CastToRInstanceClass(record)) {
                instanceClass->RegisterWithLua(m_State);
            }
        }
        RegisterUtilLib();
    } catch (const std::exception& error) {
        KAVELL_LOG(kErrorChannel, u"The script state could not be prepared: %S", error.what());
        // Closes the half-prepared state, so a non-null m_State means to the other methods that
        // preparation was completed.
        CloseState();
        return false;
    }
    return true;
}

void LuaMgr::OpenLibraries()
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
        // Runs the open function, records the module as loaded and, through the last argument,
        // sets the global of that name. It leaves a copy of the module on the stack, hence the
        // pop.
        luaL_requiref(m_State, library.name, library.open, 1);
        lua_pop(m_State, 1);
    }
}

void LuaMgr::SetSearchPaths()
{
    lua_getglobal(m_State, LUA_LOADLIBNAME);
    // Lua puts the module name in place of each "?", so require("menu") tries menu.lua in the
    // working folder first and input/script/menu.lua next.
    lua_pushstring(m_State, "?.lua;input/script/?.lua");
    lua_setfield(m_State, -2, "path");
    // No native code: compiled modules would come from the working folder, which data and
    // downloads can reach.
    lua_pushstring(m_State, "");
    lua_setfield(m_State, -2, "cpath");
    // Assigning nil removes the field, so a script that reads package.loadlib finds nil.
    lua_pushnil(m_State);
    lua_setfield(m_State, -2, "loadlib");
    lua_pop(m_State, 1);
}

// The class has to be registered before the object is made, or luabind could not convert the
// pointer.
void LuaMgr::RegisterUtilLib()
{
    luabind::module(m_State)[luabind::class_<LuaUtilLib>("kavell")];
    // A raw pointer is handed over, so Lua does not own m_UtilLib; the member has to outlive the
    // state.
    m_UtilityObject = std::make_unique<luabind::object>(m_State, &m_UtilLib);
    luabind::globals(m_State)["kavell"] = *m_UtilityObject;
}

// The names must match those OnCommand compares with.
void LuaMgr::RegisterConsoleFunctions(Console& console)
{
    console.RegisterFunction(String(u"lua.dofile"), 1, this);
    console.RegisterFunction(String(u"lua.dostring"), 1, this);
}

// Argument 0 is the command name and argument 1 the path or text. The results of the runs are
// dropped; failures show up in the log.
void LuaMgr::OnCommand(const StringList& args)
{
    const String& command = ConsoleArg(args, 0);
    if (command == u"lua.dofile") {
        DoFile(ConsoleArg(args, 1));
    } else if (command == u"lua.dostring") {
        DoString(ConsoleArg(args, 1));
    }
}

// ---- Running scripts ----

bool LuaMgr::DoFile(const String& path)
{
    if (!m_State) {
        return false;
    }
    // Checked before the preprocessor opens anything, so a refused path is never read.
    if (!IsContainedRelativePath(path.View())) {
        KAVELL_LOG(kErrorChannel, u"Script path refused, it leaves the script folder: %s", path);
        return false;
    }
    const std::string narrowPath = WideToAnsi(path.View());
    ScriptPreprocessor preprocessor;
    std::string output;
    const bool processed = preprocessor.ProcessFile(narrowPath, output);
    LogPreprocessorMessages(preprocessor);
    if (!processed) {
        return false;
    }
    return RunChunk(output, FileChunkName(narrowPath));
}

bool LuaMgr::DoString(const String& text)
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
    // The text also serves as a C string for the chunk name, so it ends at its first NUL. Without
    // one, find returns npos and min keeps the full size; a NUL at position 5 leaves 5 characters.
    output.resize(std::min(output.find('\0'), output.size()));
    return RunChunk(output, output);
}

// The stack may already hold values when a script caused this call, so slots are counted from the
// saved top: the handler at top + 1, the loaded chunk or the load error at top + 2.
bool LuaMgr::RunChunk(const std::string& text, const std::string& chunkName)
{
    lua_State* state = m_State;
    const int top = lua_gettop(state);
    lua_pushcfunction(state, &OnPcallError);
    int status = luaL_loadbuffer(state, text.data(), text.size(), chunkName.c_str());
    if (status == LUA_OK) {
        // The handler is named by its absolute index. No results are kept.
        status = lua_pcall(state, 0, 0, top + 1);
    }
    if (status != LUA_OK) {
        // Reports what the handler did not see, above all a chunk that failed to load.
        OnCallError(state, status);
    }
    lua_settop(state, top);
    return status == LUA_OK;
}

// ---- Instance objects ----

const LuaMgr::InstanceObject* LuaMgr::FindObject(const Instance_Base& instance) const
{
    // An address can be used again by a later instance, so a matching key is not enough: the
    // stored handle must be valid and equal to the instance's own. The pointer returned ends with
    // the entry, so callers read the reference before they run scripts.
    const auto found = m_Objects.find(&instance);
    if (found == m_Objects.end() || !found->second.handle.IsValid() || found->second.handle != instance.GetHandle()) {
        return nullptr;
    }
    return &found->second;
}

// Makes the script object, stores it under the instance's name in the parent's object and then
// records it. A repeated call for the same living instance changes nothing.
void LuaMgr::CreateInstanceObject(Instance_Base& instance, Instance_Base* parent)
{
    if (!m_State || !instance.GetHandle().IsValid() || FindObject(instance)) {
        return;
    }
    // An entry left for an earlier instance at the same address.
    ReleaseInstanceObject(instance);

    lua_State* state = m_State;
    const int top = lua_gettop(state);
    try {
        // May throw with values half pushed; the handler below restores the height and the
        // instance stays without a script object.
        PushInstanceScriptObject(state, instance);
    } catch (const std::exception& error) {
        KAVELL_LOG(kErrorChannel, u"No script object for %s: %S", instance.GetFullName(), error.what());
        lua_settop(state, top);
        return;
    }
    InstanceObject entry;
    entry.handle = instance.GetHandle();
    // Pops the object and keeps it alive through the registry until luaL_unref.
    entry.reference = luaL_ref(state, LUA_REGISTRYINDEX);
    const std::string name = WideToAnsi(instance.GetName().View());

    const InstanceObject* parentEntry = parent ? FindObject(*parent) : nullptr;
    if (parentEntry) {
        lua_pushcfunction(state, &OnPcallError);
        // The assignment goes through a protected thunk because the parent's metamethods may raise
        // an error, which would end in OnPanic if raised here directly.
        lua_pushcfunction(state, &SetFieldThunk);
        lua_rawgeti(state, LUA_REGISTRYINDEX, parentEntry->reference);
        lua_pushlstring(state, name.data(), name.size());
        lua_rawgeti(state, LUA_REGISTRYINDEX, entry.reference);
        const int status = lua_pcall(state, 3, 0, top + 1);
        if (status == LUA_OK) {
            // Recorded after success alone, so a release does not try to clear a field that was
            // not set. The name is kept as it was stored, whatever the instance is called later.
            entry.parent = parent->GetHandle();
            entry.nameInParent = name;
            entry.namedInParent = true;
        } else {
            OnCallError(state, status);
        }
        lua_settop(state, top);
    }
    // The instance named "root" also becomes a global, with or without a parent. The raw
    // assignment runs no metamethod of the global table.
    if (name == "root") {
        lua_pushglobaltable(state);
        lua_pushliteral(state, "root");
        lua_rawgeti(state, LUA_REGISTRYINDEX, entry.reference);
        lua_rawset(state, -3);
        lua_settop(state, top);
    }
    // Stored last: metamethods run by the assignment above do not find this instance yet.
    m_Objects[&instance] = std::move(entry);
}

void LuaMgr::ReleaseInstanceObject(Instance_Base& instance)
{
    const auto found = m_Objects.find(&instance);
    if (found == m_Objects.end()) {
        return;
    }
    // The entry leaves the map before any script code runs, so a metamethod that asks for this
    // instance finds nothing and a nested release returns at once.
    const InstanceObject entry = std::move(found->second);
    m_Objects.erase(found);
    if (!m_State) {
        return;
    }
    lua_State* state = m_State;
    const int top = lua_gettop(state);
    // The parent may have gone first. Its weak handle then yields null, and clearing the field is
    // skipped.
    const Instance_Base* parent = entry.namedInParent ? entry.parent.GetAs<Instance_Base>() : nullptr;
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
    // Comes last because the thunk needs the reference to push the object. Afterwards the registry
    // slot may serve another luaL_ref.
    luaL_unref(state, LUA_REGISTRYINDEX, entry.reference);
}

// Pushes exactly one value in every case, so callers can pop without asking whether an object was
// found.
void LuaMgr::PushInstanceObject(lua_State* state, const Instance_Base* instance) const
{
    const InstanceObject* entry = instance ? FindObject(*instance) : nullptr;
    if (entry && state == m_State) {
        lua_rawgeti(state, LUA_REGISTRYINDEX, entry->reference);
    } else {
        lua_pushnil(state);
    }
}

luabind::object LuaMgr::GetInstanceObject(const Instance_Base* instance) const
{
    if (!m_State) {
        return luabind::object();
    }
    PushInstanceObject(m_State, instance);
    // The luabind object takes a reference of its own, so the stack slot can be popped.
    luabind::object object(luabind::from_stack(m_State, -1));
    lua_pop(m_State, 1);
    return object;
}

// ---- Calls into instance scripts ----

void LuaMgr::CallFunction(Instance_Base& instance, const char* function)
{
    CallInstance(instance, function, nullptr, nullptr);
}

void LuaMgr::CallFunction(Instance_Base& instance, const char* function, const String& argument)
{
    // The converted text is a local that lives until CallInstance returns; a pointer to it is
    // enough.
    const std::string text = WideToAnsi(argument.View());
    CallInstance(instance, function, &text, nullptr);
}

void LuaMgr::CallFunction(Instance_Base& instance, const char* function, int32_t argument)
{
    CallInstance(instance, function, nullptr, &argument);
}

// A null pointer means that the argument is absent; text goes before number if both are given. An
// instance without a script object is skipped silently.
void LuaMgr::CallInstance(Instance_Base& instance, const char* function, const std::string* text,
                          const int32_t* number)
{
    const InstanceObject* entry = FindObject(instance);
    if (!m_State || !entry) {
        return;
    }
    lua_State* state = m_State;
    const int top = lua_gettop(state);
    lua_pushcfunction(state, &OnPcallError);
    lua_pushcfunction(state, &CallMethodThunk);
    lua_rawgeti(state, LUA_REGISTRYINDEX, entry->reference);
    lua_pushstring(state, function);
    // Object and name count as arguments of the thunk, not of the script function. With a number
    // the thunk gets 3 values and the function gets self and the number.
    int arguments = 2;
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

// ---- Error reports ----

void LuaMgr::OnCallError(lua_State* state, int resultCode)
{
    // OnPcallError has already reported this one with the failing stack in place; a second report
    // would repeat it.
    if (resultCode == LUA_ERRRUN) {
        return;
    }
    ReportScriptError(state, true, nullptr, ResultCodeName(resultCode));
}

// The stack keeps its height, except that a string message is popped when takeMessage is set. That
// holds without a logger too, since the early return comes after the stack work.
void LuaMgr::ReportScriptError(lua_State* state, bool takeMessage, const char* typeName, const char* reason)
{
    String message;
    // The type is tested exactly, because lua_tostring would turn a number into a string in place.
    // An error value of another type adds no message line and is not popped.
    if (lua_gettop(state) >= 1 && lua_type(state, -1) == LUA_TSTRING) {
        message = AnsiToWide(lua_tostring(state, -1));
        if (takeMessage) {
            lua_pop(state, 1);
        }
    }
    String traceback;
    lua_getglobal(state, "debug");
    if (lua_type(state, -1) == LUA_TTABLE) {
        lua_getfield(state, -1, "traceback");
        lua_remove(state, -2);
        // Runs without a handler, so an error in traceback cannot start another report; its result
        // is then ignored.
        if (lua_pcall(state, 0, 1, 0) == LUA_OK && lua_type(state, -1) == LUA_TSTRING) {
            traceback = AnsiToWide(lua_tostring(state, -1));
        }
    }
    // One value is left on each path: the global if it was no table, else the traceback or its
    // error.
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
    if (!logger) {
        return;
    }
    // A failure with no script running (a chunk that does not load) is reported all the same.
    String file;
    int line = 0;
    // For a script calling error(), level 0 is the message handler, level 1 is error itself and
    // level 2 the script function.
    if (FindScriptLocation(state, 2, file, line)) {
        logger->WriteText(WideToUtf8(file.View()).c_str(), kErrorChannel, line, report.View());
    } else {
        logger->WriteText(nullptr, kErrorChannel, 0, report.View());
    }
}

void LuaMgr::LogScriptText(lua_State* state, uint32_t channel, int valueIndex)
{
    // Made absolute because the pushes below would shift a relative index: -1 on a stack of three
    // becomes 3.
    const int value = lua_absindex(state, valueIndex);
    if (channel == kErrorChannel) {
        lua_pushvalue(state, value);
        ReportScriptError(state, false, nullptr, "logerror()");
        lua_pop(state, 1);
        return;
    }
    String text;
    if (lua_type(state, value) == LUA_TSTRING) {
        text = AnsiToWide(lua_tostring(state, value));
    } else if (!lua_isnil(state, value)) {
        // Numbers land here as well, since only real strings are taken. The copy is not popped by
        // the report, so settop removes it; a line with empty text is still logged afterwards.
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
    // Level 0 is the C function bound for scripts, level 1 the script that called it.
    if (FindScriptLocation(state, 1, file, line)) {
        logger->WriteText(WideToUtf8(file.View()).c_str(), channel, line, text.View());
    } else {
        logger->WriteText(__FILE__, channel, __LINE__, text.View());
    }
}

bool LuaMgr::FindScriptLocation(lua_State* state, int level, String& file, int& line)
{
    lua_Debug record;
    bool lowered = false;
    // With one function running, a request for level 2 fails at 2 and 1 and succeeds at 0, so the
    // name gets the "~". With none running the level drops to -1 and the outputs stay untouched.
    while (!lua_getstack(state, level, &record)) {
        --level;
        lowered = true;
        if (level < 0) {
            return false;
        }
    }
    lua_getinfo(state, "lS", &record);
    String name = AnsiToWide(record.source ? record.source : "");
    // The backslash is tried when there is no slash at all. A name that ends in the separator is
    // kept whole.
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
    // Lua gives -1 here for a function without line information, such as a C function.
    line = record.currentline;
    return true;
}

String LuaMgr::DumpStack(lua_State* state)
{
    String dump;
    for (int index = lua_gettop(state); index >= 1; --index) {
        // Switching on the exact type keeps lua_tostring away from numbers, which it would convert
        // in place. A stack of true and "a" gives "[02] 'a'" and then "[01] true".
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
