#pragma once

struct lua_State;

namespace Petalwick {

// The script classes of the build-an-item shop, one registration each, bound under their own
// names below their bases' bindings with a default constructor; scripts use the methods of the
// engine's bases.
void RegisterBuildAnItemPannelScript(lua_State* state);
void RegisterBaIItemButtonScript(lua_State* state);
void RegisterBaIOptionsScript(lua_State* state);
void RegisterBaIBigPreviewScript(lua_State* state);
void RegisterBaIBigPreview1Script(lua_State* state);
void RegisterBaIBigPreview2Script(lua_State* state);
void RegisterBaIUpgradeAppendScript(lua_State* state);
void RegisterBaIUpgradeReplaceScript(lua_State* state);
void RegisterBuyPopupScript(lua_State* state);
void RegisterBuildAnItemPopupScript(lua_State* state);

} // namespace Petalwick
