/*
 * Routes the main menu's buttons by name and runs the quit sequence. Clicking quit only asks:
 * either the board shows its casino exit dialog or a confirmation opens, and the engine is told to
 * quit once the "Quit Game" message arrives. The opened-from-scene flag has to be set before the
 * dialog is shown, because OnShow is where it is applied.
 */
#include "game/shell/MainMenuDialog.h"

#include "engine/runtime/EngineManager.h"
#include "engine/scene/Button.h"
#include "game/shell/DialogSupport.h"
#include "game/shell/Game.h"
#include "game/shell/ISceneBoard.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/ProfileDialog.h"
#include "game/shell/bindings/ShellBindings.h"

namespace Petalwick {

using KavellEngine::String;

KAVELL_IMPLEMENT_INSTANCE_CLASS(MainMenuDialog, KavellEngine::Screen, u"MainMenuDialog", &RegisterMainMenuDialogScript)

namespace {

// Null when there is no game or no board, so callers have to test the result.
ISceneBoard* RunningBoard()
{
    const Game* game = Game::Get();
    return game ? game->GetBoard() : nullptr;
}

} // namespace

void MainMenuDialog::OnShow()
{
    if (auto* switchProfile = ChildAs<KavellEngine::Button>(this, u"switchProfileButton")) {
        switchProfile->SetEnabled(!m_OpenedFromScene);
    }
    PlaySound(u"dlg_open");
}

void MainMenuDialog::OnButtonClicked(KavellEngine::Button* button)
{
    if (!button) {
        return;
    }
    const String& name = button->GetName();
    if (name == u"switchProfileButton") {
        ProfileDialog::ShowListPage();
    } else if (name == u"cancelButton") {
        // Only this branch closes the menu itself, and so only here is the board resumed.
        CloseCancel();
        if (ISceneBoard* board = RunningBoard()) {
            board->Resume();
        }
    } else if (name == u"quitButton") {
        AskToQuit();
    } else if (name == u"optionsButton") {
        ShowDialog(u"OptionsDialog");
    } else if (name == u"helpbutton") {
        ShowDialog(u"HelpDialog");
    } else if (name == u"creditsbutton") {
        ShowDialog(u"CreditsDialog");
    } else if (name == u"highScoresButton") {
        ShowDialog(u"Menu_HighScoresDialog");
    }
}

void MainMenuDialog::AskToQuit()
{
    // In the middle of a casino game the board asks, so that it can end the game its own way.
    ISceneBoard* board = RunningBoard();
    if (board && (board->IsTwentyOneGameOpen() || board->IsPerfectMatchGameOpen())) {
        board->ShowScreen(String(u"Casino_ExitFromMinigameDialog"), true);
        // Returning here keeps the general confirmation from opening on top of the casino one.
        return;
    }
    // Nothing quits yet; the answer comes back through OnScreenMessage.
    if (KavellEngine::Screen* confirm = ShowDialog(u"Menu_ConfirmQuitDialog")) {
        SetDialogCentringOrigin(*confirm);
    }
}

void MainMenuDialog::OnScreenMessage(const String& message, const String&)
{
    if (message != u"Quit Game") {
        return;
    }
    // The engine asks the game whether it may close, and the game saves the store then.
    if (KavellEngine::EngineManager* engine = KavellEngine::EngineManager::Get()) {
        engine->RequestQuit();
    }
}

} // namespace Petalwick
