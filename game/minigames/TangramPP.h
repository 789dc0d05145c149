#pragma once

#include <array>

#include "game/minigames/Tangrams.h"
#include "game/minigames/MinigameHostPanel.h"

namespace Petalwick {

// The host of the tangram lock: it keeps which pieces the player has taken up (the zones
// "<anything>_<anything>_<n>" of its popup that disable themselves give piece n) and whether the
// lock is solved, starts the board "logic" whenever the popup reports a frame, and once the
// board reports "SOLVED" moves the scene popup "pause_logic_spopup" to its second frame.
class TangramPP : public MinigameHostPanel {
    KAVELL_DECLARE_INSTANCE_CLASS(TangramPP)

    static constexpr int32_t kPieceCount = Tangrams::kPieceCount;

    const std::array<bool, kPieceCount>& GetUsablePieces() const { return m_UsePieces; }
    bool WasWon() const { return m_WasWin; }

    // PopupPanel
    bool LoadState(const KavellEngine::XmlNode& element) override;
    void SaveState(KavellEngine::XmlNode& popupElement) const override;
    void Reset() override;
    void OnPopupFrame(int32_t index) override;
    void OnAction(PopupAction& action, Puzzle* puzzle) override;

private:
    Tangrams* GetBoard() const;
    void TakePiece(const PopupAction& action);

    bool m_WasWin = false;
    std::array<bool, kPieceCount> m_UsePieces = {};
    KavellEngine::WeakHandle m_Board;
};

} // namespace Petalwick
