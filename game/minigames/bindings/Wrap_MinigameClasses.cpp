/*
 * Binds the mini-games, their popups and two of their parts for Lua. Each function is a single
 * call to the engine's template, which takes the C++ class, the base whose binding it extends and
 * the name scripts use. The base is the choice that matters: it decides which inherited methods a
 * script can call on the object. Playable boards sit below Container, the panels ending in PP
 * below PopupPanel, and the stripe and lobby dialog below Component.
 */
#include "game/minigames/bindings/MinigameBindings.h"

#include "engine/scene/bindings/ScriptInstanceRef.h"
#include "game/minigames/ConBoard.h"
#include "game/minigames/HexiomGame.h"
#include "game/minigames/HexiomPP.h"
#include "game/minigames/PipesPP.h"
#include "game/minigames/ShredderPP.h"
#include "game/minigames/TangramPP.h"
#include "game/minigames/LobbyDialog.h"
#include "game/minigames/LobbyGame.h"
#include "game/minigames/Pipes.h"
#include "game/minigames/RepairMachinePuzzle.h"
#include "game/minigames/ShredderGame.h"
#include "game/minigames/ShredderStripe.h"
#include "game/minigames/SlotMachine.h"
#include "game/minigames/Tangrams.h"
#include "game/minigames/TwentyOneBoard.h"

namespace Petalwick {

using KavellEngine::Component;
using KavellEngine::Container;
using KavellEngine::RegisterPlainInstanceScript;

void RegisterHexiomGameScript(lua_State* state)
{
    // The name is a plain string that the compiler does not check against the class, so renaming
    // the class leaves scripts with the old name until this is changed too.
    RegisterPlainInstanceScript<HexiomGame, Container>(state, "HexiomGame");
}

void RegisterPipesScript(lua_State* state)
{
    RegisterPlainInstanceScript<Pipes, Container>(state, "Pipes");
}

void RegisterTangramsScript(lua_State* state)
{
    RegisterPlainInstanceScript<Tangrams, Container>(state, "Tangrams");
}

void RegisterShredderGameScript(lua_State* state)
{
    RegisterPlainInstanceScript<ShredderGame, Container>(state, "ShredderGame");
}

void RegisterShredderStripeScript(lua_State* state)
{
    // A stripe is bound as a Component, unlike the shredder game, which is a Container.
    RegisterPlainInstanceScript<ShredderStripe, Component>(state, "ShredderStripe");
}

void RegisterLobbyGameScript(lua_State* state)
{
    RegisterPlainInstanceScript<LobbyGame, Container>(state, "LobbyGame");
}

void RegisterLobbyDialogScript(lua_State* state)
{
    RegisterPlainInstanceScript<LobbyDialog, Component>(state, "LobbyDialog");
}

void RegisterHexiomPPScript(lua_State* state)
{
    // This is the popup of the game and a separate script class from HexiomGame; the other PP
    // classes follow the same pattern.
    RegisterPlainInstanceScript<HexiomPP, PopupPanel>(state, "HexiomPP");
}

void RegisterPipesPPScript(lua_State* state)
{
    RegisterPlainInstanceScript<PipesPP, PopupPanel>(state, "PipesPP");
}

void RegisterTangramPPScript(lua_State* state)
{
    RegisterPlainInstanceScript<TangramPP, PopupPanel>(state, "TangramPP");
}

void RegisterShredderPPScript(lua_State* state)
{
    RegisterPlainInstanceScript<ShredderPP, PopupPanel>(state, "ShredderPP");
}

void RegisterSlotMachineScript(lua_State* state)
{
    RegisterPlainInstanceScript<SlotMachine, Container>(state, "SlotMachine");
}

void RegisterTwentyOneBoardScript(lua_State* state)
{
    RegisterPlainInstanceScript<TwentyOneBoard, Container>(state, "TwentyOneBoard");
}

void RegisterConBoardScript(lua_State* state)
{
    RegisterPlainInstanceScript<ConBoard, Container>(state, "ConBoard");
}

void RegisterRepairMachinePuzzleScript(lua_State* state)
{
    // The puzzle is bound below Container, while the panel of the similar name is bound with the
    // casino panels below PopupPanel.
    RegisterPlainInstanceScript<RepairMachinePuzzle, Container>(state, "RepairMachinePuzzle");
}

} // namespace Petalwick
