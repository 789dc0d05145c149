#pragma once

#include "game/scenes/TileSwapPanel.h"

namespace Petalwick {

// The cupboard's picture puzzle: 36 pieces in random order, each right when it shows its own
// picture; solving it moves "pause_logic_spopup" on.
class CupboardPP : public TileSwapPanel {
    KAVELL_DECLARE_INSTANCE_CLASS(CupboardPP)

    static constexpr char16_t kRightPieceEffect[] = u"kvr3_on_mouse_over";

    CupboardPP();

    bool LoadState(const KavellEngine::XmlNode& element) override;
    void SaveState(KavellEngine::XmlNode& popupElement) const override;
    void Reset() override;

protected:
    const TilePositions& GetTargets() const override { return m_Targets; }
    void OnSwapped(KavellEngine::CheckBox& first, bool firstRight, KavellEngine::CheckBox& second,
                   bool secondRight) override;
    void OnSolved() override;
    void OnPieceChanged(bool ticked) override;

private:
    TilePositions m_Targets;
};

} // namespace Petalwick
