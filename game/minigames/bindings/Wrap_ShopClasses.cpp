/*
 * Binds the shop's classes for Lua, each through one call to the engine's template. Most extend an
 * engine or game base directly, but three extend another shop class, so the bindings form short
 * chains that follow the C++ inheritance. Changing the base argument changes which inherited
 * methods scripts can reach.
 */
#include "engine/scene/bindings/ScriptInstanceRef.h"
#include "game/minigames/BaIBigPreview.h"
#include "game/minigames/BaIBigPreview1.h"
#include "game/minigames/BaIItemButton.h"
#include "game/minigames/BaIOptions.h"
#include "game/minigames/BaIUpgradeAppend.h"
#include "game/minigames/BuildAnItemPannel.h"
#include "game/minigames/BuildAnItemPopup.h"
#include "game/minigames/bindings/ShopBindings.h"

namespace Petalwick {

using KavellEngine::RegisterPlainInstanceScript;

void RegisterBuildAnItemPannelScript(lua_State* state)
{
    // The spelling with a double n is the name scripts use, so it must stay the same in both
    // places.
    RegisterPlainInstanceScript<BuildAnItemPannel, GamePanel>(state, "BuildAnItemPannel");
}

void RegisterBaIItemButtonScript(lua_State* state)
{
    RegisterPlainInstanceScript<BaIItemButton, KavellEngine::Container>(state, "BaIItemButton");
}

void RegisterBaIOptionsScript(lua_State* state)
{
    RegisterPlainInstanceScript<BaIOptions, KavellEngine::Container>(state, "BaIOptions");
}

void RegisterBaIBigPreviewScript(lua_State* state)
{
    RegisterPlainInstanceScript<BaIBigPreview, KavellEngine::Component>(state, "BaIBigPreview");
}

void RegisterBaIBigPreview1Script(lua_State* state)
{
    RegisterPlainInstanceScript<BaIBigPreview1, KavellEngine::Component>(state, "BaIBigPreview1");
}

void RegisterBaIBigPreview2Script(lua_State* state)
{
    // Bound below BaIBigPreview1 rather than Component, so scripts reach the first preview's
    // binding through this one.
    RegisterPlainInstanceScript<BaIBigPreview2, BaIBigPreview1>(state, "BaIBigPreview2");
}

void RegisterBaIUpgradeAppendScript(lua_State* state)
{
    RegisterPlainInstanceScript<BaIUpgradeAppend, KavellEngine::Component>(state, "BaIUpgradeAppend");
}

void RegisterBaIUpgradeReplaceScript(lua_State* state)
{
    // Replacing extends appending, so this class takes BaIUpgradeAppend's binding as its base.
    RegisterPlainInstanceScript<BaIUpgradeReplace, BaIUpgradeAppend>(state, "BaIUpgradeReplace");
}

void RegisterBuyPopupScript(lua_State* state)
{
    RegisterPlainInstanceScript<BuyPopup, KavellEngine::Screen>(state, "BuyPopup");
}

void RegisterBuildAnItemPopupScript(lua_State* state)
{
    // The base is the shop's own BuyPopup, bound just above, which in turn extends Screen.
    RegisterPlainInstanceScript<BuildAnItemPopup, BuyPopup>(state, "BuildAnItemPopup");
}

} // namespace Petalwick
