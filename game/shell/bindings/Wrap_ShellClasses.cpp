/*
 * Binds the shell's screens and dialogs to a Lua state, with one function per class. Each makes a
 * single RegisterPlainInstanceScript call, whose template arguments name the class and the base it
 * is bound under, and whose string is the name scripts see. The functions share one signature, so
 * an instance class can hand its own to KAVELL_IMPLEMENT_INSTANCE_CLASS, as TutorialBalloon does.
 */
#include "game/shell/bindings/ShellBindings.h"

#include "engine/scene/bindings/ScriptInstanceRef.h"
#include "game/shell/ConfirmDeleteDialog.h"
#include "game/shell/ConfirmQuitDialog.h"
#include "game/shell/CreditsDialog.h"
#include "game/shell/HelpDialog.h"
#include "game/shell/HighScoresDialog.h"
#include "game/shell/Hud.h"
#include "game/shell/Letter.h"
#include "game/shell/LocationView.h"
#include "game/shell/MainMenuDialog.h"
#include "game/shell/MapScreen.h"
#include "game/shell/OptionsDialog.h"
#include "game/shell/Phone.h"
#include "game/shell/PhotoAlbum.h"
#include "game/shell/ProfileDialog.h"
#include "game/shell/TutorialBalloon.h"

namespace Petalwick {

using KavellEngine::RegisterPlainInstanceScript;

void RegisterMapScreenScript(lua_State* state)
{
    // Bound under Panel rather than Screen, so scripts get the panel's methods on it. The HUD
    // below is bound the same way.
    RegisterPlainInstanceScript<MapScreen, KavellEngine::Panel>(state, "MapScreen");
}

void RegisterHudScript(lua_State* state)
{
    RegisterPlainInstanceScript<Hud, KavellEngine::Panel>(state, "Hud");
}

void RegisterLocationViewScript(lua_State* state)
{
    // The location view is bound as a movie instance, unlike the dialogs that follow.
    RegisterPlainInstanceScript<LocationView, KavellEngine::Instance_Movie>(state, "LocationView");
}

void RegisterProfileDialogScript(lua_State* state)
{
    RegisterPlainInstanceScript<ProfileDialog, KavellEngine::Screen>(state, "ProfileDialog");
}

void RegisterMainMenuDialogScript(lua_State* state)
{
    RegisterPlainInstanceScript<MainMenuDialog, KavellEngine::Screen>(state, "MainMenuDialog");
}

void RegisterConfirmDeleteDialogScript(lua_State* state)
{
    RegisterPlainInstanceScript<ConfirmDeleteDialog, KavellEngine::Screen>(state, "ConfirmDeleteDialog");
}

void RegisterLetterScript(lua_State* state)
{
    RegisterPlainInstanceScript<Letter, KavellEngine::Screen>(state, "Letter");
}

void RegisterPhoneScript(lua_State* state)
{
    // The base here is another shell class: a phone offers scripts whatever the Letter binding
    // offers.
    RegisterPlainInstanceScript<Phone, Letter>(state, "Phone");
}

void RegisterPhotoAlbumScript(lua_State* state)
{
    RegisterPlainInstanceScript<PhotoAlbum, KavellEngine::Screen>(state, "PhotoAlbum");
}

void RegisterConfirmQuitDialogScript(lua_State* state)
{
    RegisterPlainInstanceScript<ConfirmQuitDialog, KavellEngine::Screen>(state, "ConfirmQuitDialog");
}

void RegisterOptionsDialogScript(lua_State* state)
{
    RegisterPlainInstanceScript<OptionsDialog, KavellEngine::Screen>(state, "OptionsDialog");
}

void RegisterHelpDialogScript(lua_State* state)
{
    RegisterPlainInstanceScript<HelpDialog, KavellEngine::Screen>(state, "HelpDialog");
}

void RegisterCreditsDialogScript(lua_State* state)
{
    RegisterPlainInstanceScript<CreditsDialog, KavellEngine::Screen>(state, "CreditsDialog");
}

void RegisterHighScoresDialogScript(lua_State* state)
{
    RegisterPlainInstanceScript<HighScoresDialog, KavellEngine::Screen>(state, "HighScoresDialog");
}

void RegisterTutorialBalloonScript(lua_State* state)
{
    // This class lives in the engine's namespace and has to be qualified here; its script name
    // carries no namespace.
    RegisterPlainInstanceScript<KavellEngine::TutorialBalloon, KavellEngine::Screen>(state, "TutorialBalloon");
}

} // namespace Petalwick
