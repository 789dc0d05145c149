/*
 * Binds the score dialog, board, card and obstacle classes for Lua through one engine template,
 * each below a different level of the engine's scene classes.
 */
#include "game/minigames/bindings/ConcentrationBindings.h"

#include "engine/scene/bindings/ScriptInstanceRef.h"
#include "game/minigames/PMShells.h"
#include "game/minigames/ScoreDialog.h"

namespace Petalwick {

using KavellEngine::RegisterPlainInstanceScript;

void RegisterScoreDialogScript(lua_State* state)
{
    RegisterPlainInstanceScript<ScoreDialog, KavellEngine::Screen>(state, "ScoreDialog");
}

void RegisterPMBoardScript(lua_State* state)
{
    RegisterPlainInstanceScript<PMBoard, KavellEngine::Container>(state, "PMBoard");
}

void RegisterPMCardScript(lua_State* state)
{
    // Cards and obstacles are bound below Instance_Movie, so scripts reach them as movies, while
    // the board is bound as a Container.
    RegisterPlainInstanceScript<PMCard, KavellEngine::Instance_Movie>(state, "PMCard");
}

void RegisterPMObstacleScript(lua_State* state)
{
    RegisterPlainInstanceScript<PMObstacle, KavellEngine::Instance_Movie>(state, "PMObstacle");
}

} // namespace Petalwick
