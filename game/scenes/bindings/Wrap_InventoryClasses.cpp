/*
 * Binds the inventory's classes to Lua, each function passing its class, script base and name to
 * one shared template.
 */
#include "game/scenes/bindings/InventoryBindings.h"

#include "engine/scene/bindings/ScriptInstanceRef.h"
#include "game/scenes/ItemCell.h"
#include "game/scenes/ItemView.h"
#include "game/scenes/PuzzlePanel.h"

namespace Petalwick {

using KavellEngine::RegisterPlainInstanceScript;

void RegisterItemViewScript(lua_State* state)
{
    RegisterPlainInstanceScript<ItemView, KavellEngine::Panel>(state, "ItemView");
}

void RegisterItemCellScript(lua_State* state)
{
    RegisterPlainInstanceScript<ItemCell, KavellEngine::Panel>(state, "ItemCell");
}

void RegisterPuzzlePanelScript(lua_State* state)
{
    // Unlike the two above, this builds on GamePanel, whose own registration is declared in
    // SceneBindings.h.
    RegisterPlainInstanceScript<PuzzlePanel, GamePanel>(state, "PuzzlePanel");
}

} // namespace Petalwick
