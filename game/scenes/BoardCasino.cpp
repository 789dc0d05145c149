// The casino's part of the board's dialogs and of its panic: its own dialogs, and the answers
// handed to the table games of the scene.
#include "game/scenes/Board.h"

#include "engine/scene/Screen.h"
#include "engine/scene/ScreenMgr.h"
#include "game/scenes/ICasinoGame.h"
#include "game/scenes/MinigamePopup.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupPanel.h"
#include "game/scenes/Puzzle.h"
#include "game/shell/Game.h"

namespace Petalwick {

using KavellEngine::String;

namespace {

// The casino's table games: the popup that hosts each and the game's instance in it.
struct TableGame {
    const char16_t* popup;
    const char16_t* game;
};

constexpr TableGame kTableGames[] = {
    {u"twentyone_popup", u"TwentyOneMinigame"},
    {u"perfectmatch_popup", u"ConBoard"},
};

// The game a casino scene's panic skips: the hidden cards of the first scene, the table game of
// each scene at the table, the repair machine of the third; the cards and the repair machine
// leave the scene without its help button.
struct PanicGame {
    const char16_t* scene;
    TableGame game;
    bool removesHelp;
};

constexpr PanicGame kPanicGames[] = {
    {u"casino_scene_1", {u"Cards_spopup", nullptr}, true},
    {u"casino_scene_2_1", kTableGames[0], false},
    {u"casino_scene_2_3", kTableGames[0], false},
    {u"casino_scene_2_2", kTableGames[1], false},
    {u"casino_scene_2_4", kTableGames[1], false},
    {u"casino_scene_3", {u"repair_machine_popup", u"repair_machine_puzzle"}, true},
};

} // namespace

ICasinoGame* Board::FindCasinoGame(const char16_t* popupId, const char16_t* gameName) const
{
    const Puzzle* puzzle = m_Scene ? Puzzle::Of(*m_Scene) : nullptr;
    const Popup* popup = puzzle ? puzzle->FindAnyPopup(String(popupId)) : nullptr;
    // A table game's popup saved with the scene comes back among the mini-game popups.
    if (!popup && puzzle) {
        popup = puzzle->FindMinigamePopup(String(popupId));
    }
    if (!popup) {
        return nullptr;
    }
    // Without a game name the game is the popup's own panel.
    if (!gameName) {
        return dynamic_cast<ICasinoGame*>(popup->GetPanel());
    }
    auto* game = popup->FindDescendant(String(gameName)).GetAs<KavellEngine::Instance_Base>();
    return dynamic_cast<ICasinoGame*>(game);
}

bool Board::AnswerCasinoScreen(KavellEngine::Screen& screen, bool ok)
{
    const String name = screen.GetScreenName();
    if (name == u"Casino_MapButtonPressedAtMinigameDialog" || name == u"Casino_ExitFromMinigameDialog") {
        if (!ok) {
            screen.CloseCancel();
            Resume();
        } else if (name == u"Casino_ExitFromMinigameDialog") {
            KavellEngine::BroadcastScreenMessage("Quit Game");
            screen.CloseCancel();
        } else {
            screen.CloseCancel();
            if (Game* game = Game::Get()) {
                game->CloseBoard(false);
            }
        }
        return true;
    }
    if (name == u"Casino_NotEnoughMoneyForBetDialog") {
        screen.CloseCancel();
        Resume();
        return true;
    }
    for (const TableGame& table : kTableGames) {
        ICasinoGame* game = FindCasinoGame(table.popup, table.game);
        if (game && game->OnDialogAnswered(name, ok)) {
            screen.CloseCancel();
            Resume();
            return true;
        }
    }
    return false;
}

void Board::PanicInCasino()
{
    for (const PanicGame& panic : kPanicGames) {
        if (m_Scene->m_Name != panic.scene) {
            continue;
        }
        // A scene whose data lacks its game is still skipped.
        if (ICasinoGame* game = FindCasinoGame(panic.game.popup, panic.game.game)) {
            game->GiveUp();
        }
        if (panic.removesHelp) {
            RemoveHelpButton();
        }
        return;
    }
}

} // namespace Petalwick
