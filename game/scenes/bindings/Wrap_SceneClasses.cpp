/*
 * Makes the classes that play and finish a scene known to Lua, each function passing a class, its
 * base and its script name to one engine template. The bases form a chain for the list panels:
 * ISpyPanelImgText builds on ISpyPanel, which builds on GamePanel. SceneCompleteMessage alone
 * builds on Screen.
 */
#include "game/scenes/bindings/SceneBindings.h"

#include "engine/scene/bindings/ScriptInstanceRef.h"
#include "game/scenes/Board.h"
#include "game/scenes/GamePanel.h"
#include "game/scenes/ISpyPanel.h"
#include "game/scenes/ISpyPanelImgText.h"
#include "game/scenes/SceneCompleteMessage.h"

namespace Petalwick {

using KavellEngine::RegisterPlainInstanceScript;

void RegisterBoardScript(lua_State* state)
{
    RegisterPlainInstanceScript<Board, KavellEngine::Panel>(state, "Board");
}

void RegisterGamePanelScript(lua_State* state)
{
    RegisterPlainInstanceScript<GamePanel, KavellEngine::Panel>(state, "GamePanel");
}

void RegisterISpyPanelScript(lua_State* state)
{
    RegisterPlainInstanceScript<ISpyPanel, GamePanel>(state, "ISpyPanel");
}

void RegisterISpyPanelImgTextScript(lua_State* state)
{
    RegisterPlainInstanceScript<ISpyPanelImgText, ISpyPanel>(state, "ISpyPanelImgText");
}

void RegisterSceneCompleteMessageScript(lua_State* state)
{
    RegisterPlainInstanceScript<SceneCompleteMessage, KavellEngine::Screen>(state, "SceneCompleteMessage");
}

} // namespace Petalwick
