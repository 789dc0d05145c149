#pragma once

struct lua_State;

namespace Petalwick {

// The script classes of the small panels and pieces that scenes make by name, one registration
// each: bound under the class's own name with its base's binding as base and a default
// constructor.
void RegisterBraceletCharmScript(lua_State* state);
void RegisterFakeEmptyScript(lua_State* state);
void RegisterConservatoryScript(lua_State* state);
void RegisterPhotoAlbumInSceneScript(lua_State* state);

} // namespace Petalwick
