/*
 * Gives scripts their global functions, thin adapters that turn Lua arguments into engine types
 * and hand them to the script manager, the user interface, the renderer or the window system.
 * RegisterLuaGlobals binds them to their script names in a Lua state, and from then on the scripts
 * call them directly. The singletons are fetched at the time of the call; a null one makes the
 * function do nothing or return zero, false or an empty object.
 */
#include "engine/runtime/LuaGlobals.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>
#include <luabind/object.hpp>

#include "engine/core/Console.h"
#include "engine/core/TextConvert.h"
#include "engine/render/SoundHandle.h"
#include "engine/runtime/EngineManager.h"
#include "engine/runtime/LuaMgr.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/UserInterface.h"
#include "platform/window/WindowSystem.h"

namespace KavellEngine {

namespace {

void IncludeScript(const std::string& path)
{
    if (LuaMgr* manager = LuaMgr::Get()) {
        manager->DoFile(AnsiToWide(path));
    }
}

bool IsKeyDown(int key)
{
    // The range test has to come before the cast: 0x10041 would otherwise be cut to 0x41 and
    // report a different key, and -1 would turn into 0xFFFF.
    return key >= 0 && key <= 0xFFFF && Platform::Windowing().IsKeyDown(static_cast<uint16_t>(key));
}

void PlaySoundEx(const std::string& name, float volume)
{
    if (UserInterface* userInterface = UserInterface::Get()) {
        // The volume can only be set once the sound has started, through the handle that PlaySound
        // returns.
        SoundHandle(userInterface->PlaySound(AnsiToWide(name))).SetVolume(volume);
    }
}

void PlaySound(const std::string& name)
{
    if (UserInterface* userInterface = UserInterface::Get()) {
        userInterface->PlaySound(AnsiToWide(name));
    }
}

bool ButtonDown(int button)
{
    const UserInterface* userInterface = UserInterface::Get();
    return userInterface && userInterface->GetMouseButtonDown(button);
}

bool GetMouseButtonDownL()
{
    return ButtonDown(0);
}

bool GetMouseButtonDownR()
{
    return ButtonDown(1);
}

bool GetMouseButtonDownM()
{
    return ButtonDown(2);
}

// The mouse in the root's own space, truncated toward zero.
int MouseCoordinate(bool wantX)
{
    const UserInterface* userInterface = UserInterface::Get();
    Instance_Movie* root = userInterface ? userInterface->GetRoot() : nullptr;
    if (!root) {
        return 0;
    }
    float x = 0.0f;
    float y = 0.0f;
    root->GetMouseLocalPosition(x, y);
    // Both 0.9 and -0.9 become 0, so a script can't tell on which side of the origin such a
    // position lies.
    return static_cast<int>(wantX ? x : y);
}

int GetMouseX()
{
    return MouseCoordinate(true);
}

int GetMouseY()
{
    return MouseCoordinate(false);
}

luabind::object GetRoot()
{
    const UserInterface* userInterface = UserInterface::Get();
    LuaMgr* manager = LuaMgr::Get();
    return manager && userInterface ? manager->GetInstanceObject(userInterface->GetRoot()) : luabind::object();
}

void RunConsoleLine(const std::string& line)
{
    if (UserInterface* userInterface = UserInterface::Get()) {
        userInterface->GetConsole().Execute(AnsiToWide(line));
    }
}

int ClearIgnoreCounts()
{
    return 0;
}

bool IsSoftwareDevice()
{
    const EngineManager* engine = EngineManager::Get();
    const IRenderService* renderer = engine ? engine->GetRenderer() : nullptr;
    return renderer && renderer->IsSoftwareDevice();
}

// The three answers on the build kind are constants and do not depend on how the program was
// compiled.
bool IsRetail()
{
    return true;
}

bool IsRelease()
{
    return false;
}

bool IsDebug()
{
    return false;
}

// Pushes the value onto the stack of its own interpreter, lets the manager read it at index -1 and
// pops it again, so the stack ends as high as it began. A value without an interpreter is dropped
// silently, as there is no stack to push it to.
void Log(uint32_t channel, const luabind::object& value)
{
    LuaMgr* manager = LuaMgr::Get();
    lua_State* state = value.interpreter();
    if (!manager || !state) {
        return;
    }
    value.push(state);
    manager->LogScriptText(state, channel, -1);
    lua_pop(state, 1);
}

void LogError(const luabind::object& value)
{
    Log(LuaMgr::kErrorChannel, value);
}

void LogWarning(const luabind::object& value)
{
    Log(LuaMgr::kWarningChannel, value);
}

void LogLua(const luabind::object& value)
{
    Log(LuaMgr::kLuaChannel, value);
}

} // namespace

void RegisterLuaGlobals(lua_State* state)
{
    using luabind::def;
    // No module name is given, so the functions become Lua globals. The inner parentheses turn the
    // commas into luabind's chaining operator, which joins the definitions into one scope. The
    // names on the left are what scripts use, and some differ from the C++ ones: console runs
    // RunConsoleLine, and log writes to the Lua channel through LogLua.
    luabind::module(state)[(def("IncludeScript", &IncludeScript), def("IsKeyDown", &IsKeyDown),
                            def("PlaySoundEx", &PlaySoundEx), def("PlaySound", &PlaySound),
                            def("GetMouseButtonDownR", &GetMouseButtonDownR),
                            def("GetMouseButtonDownM", &GetMouseButtonDownM),
                            def("GetMouseButtonDownL", &GetMouseButtonDownL), def("GetMouseY", &GetMouseY),
                            def("GetMouseX", &GetMouseX), def("GetRoot", &GetRoot), def("console", &RunConsoleLine),
                            def("ClearIgnoreCounts", &ClearIgnoreCounts), def("IsSoftwareDevice", &IsSoftwareDevice),
                            def("IsRetail", &IsRetail), def("IsRelease", &IsRelease), def("IsDebug", &IsDebug),
                            def("logerror", &LogError), def("logwarn", &LogWarning), def("log", &LogLua))];
}

} // namespace KavellEngine
