#include "game/minigames/CasinoHost.h"

#include <algorithm>
#include <limits>

#include "game/minigames/GamePopup.h"
#include "game/scenes/Board.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/shell/ProfileInfo.h"

namespace Petalwick {

IPuzzleBoard* GetHostBoard(const KavellEngine::Instance_Base& game)
{
    Popup* popup = GamePopup(game);
    if (!popup) {
        return nullptr;
    }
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

void CloseMinigamePopup(const KavellEngine::Instance_Base& game)
{
    if (Popup* popup = GamePopup(game)) {
        popup->Close();
    }
}

void CloseTableAndWin(const KavellEngine::Instance_Base& game)
{
    const Popup* popup = GamePopup(game);
    if (Puzzle* puzzle = popup ? popup->GetPuzzle() : nullptr) {
        if (Popup* table = puzzle->FindPopup(KavellEngine::String(u"Table_spopup"))) {
            table->GotoFrame(2);
        }
    }
    if (IPuzzleBoard* board = GetHostBoard(game)) {
        board->GetBoardMovie().SpawnParticleEffect(KavellEngine::String(u"kvr3_cards_3"), KavellEngine::String(), 300.0f,
                                                   550.0f);
        board->WinScene();
    }
}

} // namespace Petalwick
