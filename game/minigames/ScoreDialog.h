#pragma once

#include "engine/scene/Screen.h"

namespace Petalwick {

class ConBoard;

// The end screen "gt_score_dialog" of a concentration table that was lost: its text "header"
// says whether the table was won, and its button "bttn_close" deals the table again.
class ScoreDialog : public KavellEngine::Screen {
    KAVELL_DECLARE_INSTANCE_CLASS(ScoreDialog)

    void SetBoard(ConBoard& board);

    // Screen
    void OnShow() override;
    void OnButtonClicked(KavellEngine::Button* button) override;

private:
    ConBoard* GetBoard() const;

    KavellEngine::WeakHandle m_Header;
    KavellEngine::WeakHandle m_Board;
};

} // namespace Petalwick
