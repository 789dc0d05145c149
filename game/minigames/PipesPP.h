#pragma once

#include "game/scenes/PipePieces.h"
#include "game/minigames/MinigameHostPanel.h"

namespace Petalwick {

class Pipes;

// The host of the alarm's wiring: it owns the states of the 35 pieces, turns the piece a click
// of the grid "safe_alarm_logic" names, redraws the grid, and once every piece stands as the
// target wants moves its popup to its third frame and the alarm goes quiet. A fresh wiring turns
// each piece of the target a random number of quarter turns.
class PipesPP : public MinigameHostPanel {
    KAVELL_DECLARE_INSTANCE_CLASS(PipesPP)

    const PipeStates& GetPositions() const { return m_Position; }
    bool WasWon() const { return m_WasWin; }

    // PopupPanel
    bool LoadState(const KavellEngine::XmlNode& element) override;
    void SaveState(KavellEngine::XmlNode& popupElement) const override;
    void Reset() override;
    void CheckCompletion(Popup& popup) override;
    void OnPopupFrame(int32_t index) override;
    void OnAction(PopupAction& action, Puzzle* puzzle) override;

private:
    void Redraw();

    PipeStates m_Position = {};
    bool m_WasWin = false;
    KavellEngine::WeakHandle m_Grid;
};

} // namespace Petalwick
