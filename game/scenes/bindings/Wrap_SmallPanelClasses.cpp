/*
 * Makes a few small scene classes known to Lua, each function passing a class, its base and its
 * script name to one engine template. The base is PopupPanel throughout, except for
 * PhotoAlbumInScene, which builds straight on the engine's Instance_Movie.
 */
#include "game/scenes/bindings/SmallPanelBindings.h"

#include "engine/scene/bindings/ScriptInstanceRef.h"
#include "game/scenes/BraceletCharm.h"
#include "game/scenes/Conservatory.h"
#include "game/scenes/FakeEmpty.h"
#include "game/scenes/PhotoAlbumInScene.h"

namespace Petalwick {

using KavellEngine::RegisterPlainInstanceScript;

void RegisterBraceletCharmScript(lua_State* state)
{
    RegisterPlainInstanceScript<BraceletCharm, PopupPanel>(state, "BraceletCharm");
}

void RegisterFakeEmptyScript(lua_State* state)
{
    RegisterPlainInstanceScript<FakeEmpty, PopupPanel>(state, "FakeEmpty");
}

void RegisterConservatoryScript(lua_State* state)
{
    RegisterPlainInstanceScript<Conservatory, PopupPanel>(state, "Conservatory");
}

void RegisterPhotoAlbumInSceneScript(lua_State* state)
{
    RegisterPlainInstanceScript<PhotoAlbumInScene, KavellEngine::Instance_Movie>(state, "PhotoAlbumInScene");
}

} // namespace Petalwick
