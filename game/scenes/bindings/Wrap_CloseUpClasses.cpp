/*
 * Binds the close-up puzzle classes to Lua, one function per class, each handing its class, script
 * base and script name to RegisterPlainInstanceScript. A class's own source file passes its
 * function to KAVELL_IMPLEMENT_INSTANCE_CLASS, as WoodenBox and YourRoom2 do.
 */
#include "game/scenes/bindings/CloseUpBindings.h"

#include "engine/scene/bindings/ScriptInstanceRef.h"
#include "game/scenes/CupboardPP.h"
#include "game/scenes/FreezerCupboardPP.h"
#include "game/scenes/FreezerPanel.h"
#include "game/scenes/Jeweler1.h"
#include "game/scenes/PhoneKeys.h"
#include "game/scenes/Safe.h"
#include "game/scenes/SafeLock.h"
#include "game/scenes/TheaterBells.h"
#include "game/scenes/WoodenBox.h"
#include "game/scenes/YourRoom2.h"

namespace Petalwick {

using KavellEngine::Panel;
using KavellEngine::RegisterPlainInstanceScript;

void RegisterSafeScript(lua_State* state)
{
    RegisterPlainInstanceScript<Safe, Panel>(state, "Safe");
}

void RegisterSafeLockScript(lua_State* state)
{
    RegisterPlainInstanceScript<SafeLock, Panel>(state, "SafeLock");
}

void RegisterWoodenBoxScript(lua_State* state)
{
    // WoodenBox derives from CombinationCloseUp in C++, but scripts see Panel as its base, the
    // same base its KAVELL_IMPLEMENT_INSTANCE_CLASS line names.
    RegisterPlainInstanceScript<WoodenBox, Panel>(state, "WoodenBox");
}

void RegisterTheaterBellsScript(lua_State* state)
{
    RegisterPlainInstanceScript<TheaterBells, Panel>(state, "TheaterBells");
}

void RegisterPhoneKeysScript(lua_State* state)
{
    RegisterPlainInstanceScript<PhoneKeys, Panel>(state, "PhoneKeys");
}

void RegisterFreezerPanelScript(lua_State* state)
{
    RegisterPlainInstanceScript<FreezerPanel, Panel>(state, "FreezerPanel");
}

void RegisterCupboardPPScript(lua_State* state)
{
    // From here on the script base is PopupPanel instead of Panel.
    RegisterPlainInstanceScript<CupboardPP, PopupPanel>(state, "CupboardPP");
}

void RegisterFreezerCupboardPPScript(lua_State* state)
{
    RegisterPlainInstanceScript<FreezerCupboardPP, PopupPanel>(state, "FreezerCupboardPP");
}

void RegisterYourRoom2Script(lua_State* state)
{
    // The C++ base is LocationPanel; the script base skips it and must agree with the one named in
    // YourRoom2.cpp.
    RegisterPlainInstanceScript<YourRoom2, PopupPanel>(state, "YourRoom2");
}

void RegisterJeweler1Script(lua_State* state)
{
    RegisterPlainInstanceScript<Jeweler1, PopupPanel>(state, "Jeweler1");
}

} // namespace Petalwick
