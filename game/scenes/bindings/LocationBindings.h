#pragma once

struct lua_State;

namespace Petalwick {

// The script classes of the locations' logic, bound under their own names below their bases'
// bindings with a default constructor.
void RegisterArtGallery1Script(lua_State* state);
void RegisterArtGallery2Script(lua_State* state);
void RegisterArtGallery3Script(lua_State* state);
void RegisterBakery1Script(lua_State* state);
void RegisterBakery2Script(lua_State* state);
void RegisterBakeryRoomCrisisScript(lua_State* state);
void RegisterBridesRoom2Script(lua_State* state);
void RegisterGelato1Script(lua_State* state);
void RegisterGelato2Script(lua_State* state);
void RegisterHighRollerSuite1Script(lua_State* state);
void RegisterLobby1Script(lua_State* state);
void RegisterLobby2Script(lua_State* state);
void RegisterLobby3Script(lua_State* state);
void RegisterTamsinsRoomCrisisScript(lua_State* state);
void RegisterTheater3Script(lua_State* state);
void RegisterTheater3_locScript(lua_State* state);

} // namespace Petalwick
