/*
 * Binds the location classes to Lua, one function per class, all through
 * RegisterPlainInstanceScript. The template arguments give the C++ class and the base scripts see,
 * and the string gives the name scripts use. The functions share no state and differ only in these
 * three values. A new location needs its header included here, a function of this form and a
 * declaration in LocationBindings.h.
 */
#include "game/scenes/bindings/LocationBindings.h"

#include "engine/scene/bindings/ScriptInstanceRef.h"
#include "game/scenes/ArtGallery1.h"
#include "game/scenes/ArtGallery2.h"
#include "game/scenes/ArtGallery3.h"
#include "game/scenes/Bakery1.h"
#include "game/scenes/Bakery2.h"
#include "game/scenes/BakeryRoomCrisis.h"
#include "game/scenes/BridesRoom2.h"
#include "game/scenes/Gelato1.h"
#include "game/scenes/Gelato2.h"
#include "game/scenes/HighRollerSuite1.h"
#include "game/scenes/Lobby1.h"
#include "game/scenes/Lobby2.h"
#include "game/scenes/Lobby3.h"
#include "game/scenes/TamsinsRoomCrisis.h"
#include "game/scenes/Theater3.h"
#include "game/scenes/Theater3_loc.h"

namespace Petalwick {

using KavellEngine::RegisterPlainInstanceScript;

void RegisterArtGallery1Script(lua_State* state)
{
    // The class and its script name are given separately, so the compiler does not notice when
    // they differ; a rename has to change both.
    RegisterPlainInstanceScript<ArtGallery1, PopupPanel>(state, "ArtGallery1");
}

void RegisterArtGallery2Script(lua_State* state)
{
    RegisterPlainInstanceScript<ArtGallery2, PopupPanel>(state, "ArtGallery2");
}

void RegisterArtGallery3Script(lua_State* state)
{
    // The one class here not bound directly on PopupPanel: its script base is ArtGallery2, so it
    // reaches PopupPanel through the binding above.
    RegisterPlainInstanceScript<ArtGallery3, ArtGallery2>(state, "ArtGallery3");
}

void RegisterBakery1Script(lua_State* state)
{
    RegisterPlainInstanceScript<Bakery1, PopupPanel>(state, "Bakery1");
}

void RegisterBakery2Script(lua_State* state)
{
    RegisterPlainInstanceScript<Bakery2, PopupPanel>(state, "Bakery2");
}

void RegisterBakeryRoomCrisisScript(lua_State* state)
{
    RegisterPlainInstanceScript<BakeryRoomCrisis, PopupPanel>(state, "BakeryRoomCrisis");
}

void RegisterBridesRoom2Script(lua_State* state)
{
    RegisterPlainInstanceScript<BridesRoom2, PopupPanel>(state, "BridesRoom2");
}

void RegisterGelato1Script(lua_State* state)
{
    RegisterPlainInstanceScript<Gelato1, PopupPanel>(state, "Gelato1");
}

void RegisterGelato2Script(lua_State* state)
{
    RegisterPlainInstanceScript<Gelato2, PopupPanel>(state, "Gelato2");
}

void RegisterHighRollerSuite1Script(lua_State* state)
{
    RegisterPlainInstanceScript<HighRollerSuite1, PopupPanel>(state, "HighRollerSuite1");
}

void RegisterLobby1Script(lua_State* state)
{
    RegisterPlainInstanceScript<Lobby1, PopupPanel>(state, "Lobby1");
}

void RegisterLobby2Script(lua_State* state)
{
    RegisterPlainInstanceScript<Lobby2, PopupPanel>(state, "Lobby2");
}

void RegisterLobby3Script(lua_State* state)
{
    RegisterPlainInstanceScript<Lobby3, PopupPanel>(state, "Lobby3");
}

void RegisterTamsinsRoomCrisisScript(lua_State* state)
{
    RegisterPlainInstanceScript<TamsinsRoomCrisis, PopupPanel>(state, "TamsinsRoomCrisis");
}

void RegisterTheater3Script(lua_State* state)
{
    RegisterPlainInstanceScript<Theater3, PopupPanel>(state, "Theater3");
}

void RegisterTheater3_locScript(lua_State* state)
{
    // The suffix is part of the script name and keeps this class apart from Theater3, which is
    // bound separately just above.
    RegisterPlainInstanceScript<Theater3_loc, PopupPanel>(state, "Theater3_loc");
}

} // namespace Petalwick
