/*
 * Lets a minigame act on the scene around it: change the player's money, close its own popup or
 * win the scene. The way leads from the game's instance to its popup, and from there to the board
 * and the puzzle; where a link is missing, the step that needs it is left out or the answer is
 * null or 0.
 */
#include "game/minigames/CasinoHost.h"

#include <algorithm>
#include <limits>

#include "game/minigames/CasinoLogicPanel.h"
#include "game/minigames/GamePopup.h"
#include "game/scenes/Board.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/ProfileInfo.h"

namespace Petalwick {

IPuzzleBoard* GetHostBoard(const KavellEngine::Instance_Base& game)
{
    Popup* popup = GamePopup(game);
    if (!popup) {
        return nullptr;
    }
    // The popup's own board goes first; the puzzle's board serves only when the popup has none.
    if (IPuzzleBoard* board = popup->GetBoard()) {
        return board;
    }
    return popup->GetPuzzle() ? popup->GetPuzzle()->GetBoard() : nullptr;
}

void ChangeHostCredits(const KavellEngine::Instance_Base& game, int32_t amount, bool withEffect)
{
    IPuzzleBoard* host = GetHostBoard(game);
    if (!host) {
        return;
    }
    // The scene board books money with its own effect and panel refresh.
    if (auto* board = dynamic_cast<Board*>(&host->GetBoardMovie())) {
        board->AddCredits(amount, withEffect, true);
        return;
    }
    if (ProfileInfo* profile = host->GetProfile()) {
        // Added in 64 bits so that the sum cannot overflow before it is clamped: 100 credits and
        // an amount of -250 make -150, stored as 0.
        const int64_t credits = int64_t(profile->m_Credits) + amount;
        profile->m_Credits = static_cast<int32_t>(std::clamp<int64_t>(credits, 0, std::numeric_limits<int32_t>::max()));
    }
}

int32_t GetHostCredits(const KavellEngine::Instance_Base& game)
{
    IPuzzleBoard* host = GetHostBoard(game);
    const ProfileInfo* profile = host ? host->GetProfile() : nullptr;
    return profile ? profile->m_Credits : 0;
}

CasinoLogicPanel* FindCasinoLogicPanel(const Puzzle* puzzle)
{
    const Popup* logic = puzzle ? puzzle->FindAnyPopup(KavellEngine::String(CasinoLogicPanel::kPopupId)) : nullptr;
    // A popup of that id with a different kind of panel also gives null, and CloseMinigamePopup
    // then closes the game's popup itself.
    return logic ? dynamic_cast<CasinoLogicPanel*>(logic->GetPanel()) : nullptr;
}

void RemoveCasinoLogicEffects(const KavellEngine::Instance_Base& game)
{
    const Puzzle* puzzle = GamePuzzle(game);
    if (Popup* logic = puzzle ? puzzle->FindAnyPopup(KavellEngine::String(CasinoLogicPanel::kPopupId)) : nullptr) {
        logic->RemoveEffectsRecursive();
    }
}

void CloseMinigamePopup(const KavellEngine::Instance_Base& game)
{
    Popup* popup = GamePopup(game);
    if (!popup) {
        return;
    }
    if (CasinoLogicPanel* logic = FindCasinoLogicPanel(popup->GetPuzzle())) {
        // FinishMinigame closes the popup as part of its work, so this branch must not close it
        // too.
        logic->FinishMinigame(*popup);
    } else {
        popup->Close();
    }
}

void CloseCasinoTableAndWin(Puzzle* puzzle, IPuzzleBoard* board)
{
    if (Popup* table = puzzle ? puzzle->FindAnyPopup(KavellEngine::String(u"Table_spopup")) : nullptr) {
        table->GotoFrame(2);
    }
    // Winning needs only the board; a scene without the table's popup is won all the same.
    if (board) {
        SpawnShownEffect(board->GetBoardMovie(), u"kvr3_cards_3", 300.0f, 550.0f);
        board->WinScene();
    }
}

void CloseTableAndWin(const KavellEngine::Instance_Base& game)
{
    CloseCasinoTableAndWin(GamePuzzle(game), GetHostBoard(game));
}

} // namespace Petalwick
