// The casino's part of the board's dialogs and of its panic: its own dialogs, and the answers
// handed to the table games of the scene.
#include "game/scenes/Board.h"

#include "engine/scene/Screen.h"
#include "engine/scene/ScreenMgr.h"
#include "game/scenes/ICasinoGame.h"
#include "game/scenes/Popup.h"
#include "game/scenes/Puzzle.h"
#include "game/shell/Game.h"
#include "game/shell/NameMatch.h"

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

} // namespace

ICasinoGame* Board::FindCasinoGame(const char16_t* popupId, const char16_t* gameName) const
{
    const Puzzle* puzzle = m_Scene ? Puzzle::Of(*m_Scene) : nullptr;
    const Popup* popup = puzzle ? puzzle->FindPopup(String(popupId)) : nullptr;
    auto* game = popup ? popup->FindDescendant(String(gameName)).GetAs<KavellEngine::Instance_Base>() : nullptr;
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
    // The card round and the repair machine leave the scene without its help button.
    if (IsOneOf(m_Scene->m_Name, {u"casino_scene_1", u"casino_scene_3"})) {
        RemoveHelpButton();
    }
}

} // namespace Petalwick
