/*
 * Shows the result of a concentration table and restarts it on closing. The board must be set
 * before the screen is shown, because OnShow reads the result from it once; it is held by handle
 * and looked up again at each use.
 */
#include "game/minigames/ScoreDialog.h"

#include "engine/scene/Button.h"
#include "engine/scene/Instance_Text.h"
#include "game/minigames/ConBoard.h"
#include "game/minigames/bindings/ConcentrationBindings.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::String;

KAVELL_IMPLEMENT_INSTANCE_CLASS(ScoreDialog, KavellEngine::Screen, u"ScoreDialog", &RegisterScoreDialogScript)

void ScoreDialog::SetBoard(ConBoard& board)
{
    m_Board = board.GetHandle();
}

ConBoard* ScoreDialog::GetBoard() const
{
    return InstanceAs<ConBoard>(m_Board);
}

void ScoreDialog::OnShow()
{
    m_Header = FindDescendant(String(u"header"));
    const ConBoard* board = GetBoard();
    if (auto* header = InstanceAs<KavellEngine::Instance_Text>(m_Header)) {
        // Without a board the text falls back to the lost one.
        header->SetTextString(String(board && board->IsWon() ? u"Game win" : u"Game over"));
    }
}

void ScoreDialog::OnButtonClicked(KavellEngine::Button* button)
{
    if (button && button->GetName() == u"bttn_close") {
        // The restart is sent before the screen closes; if the board is gone, the screen still
        // closes. Other buttons go on to the base screen.
        if (ConBoard* board = GetBoard()) {
            board->ChangeState(ConBoard::kRestart);
        }
        CloseCancel();
        return;
    }
    Screen::OnButtonClicked(button);
}

} // namespace Petalwick
