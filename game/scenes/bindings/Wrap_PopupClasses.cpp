/*
 * Makes the popup movie classes known to Lua, one function for each class, all through the same
 * engine template. Each call names the C++ class, the base it builds on and its script name. Popup
 * and PopupPanel build on the engine's Panel, the other classes on Popup.
 */
#include "game/scenes/bindings/PopupBindings.h"

#include "engine/scene/bindings/ScriptInstanceRef.h"
#include "game/scenes/CASPopup.h"
#include "game/scenes/MinigamePopup.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupPanel.h"
#include "game/scenes/ScenePopup.h"

namespace Petalwick {

using KavellEngine::RegisterPlainInstanceScript;

void RegisterPopupScript(lua_State* state)
{
    RegisterPlainInstanceScript<Popup, KavellEngine::Panel>(state, "Popup");
}

void RegisterScenePopupScript(lua_State* state)
{
    RegisterPlainInstanceScript<ScenePopup, Popup>(state, "ScenePopup");
}

void RegisterMinigamePopupScript(lua_State* state)
{
    RegisterPlainInstanceScript<MinigamePopup, Popup>(state, "MinigamePopup");
}

void RegisterCASPopupScript(lua_State* state)
{
    RegisterPlainInstanceScript<CASPopup, Popup>(state, "CASPopup");
}

void RegisterPopupPanelScript(lua_State* state)
{
    RegisterPlainInstanceScript<PopupPanel, KavellEngine::Panel>(state, "PopupPanel");
}

} // namespace Petalwick
