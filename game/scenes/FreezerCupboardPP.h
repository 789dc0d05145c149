#pragma once

#include "game/scenes/TileSwapPanel.h"

namespace Petalwick {

// The freezer cupboard's picture puzzle: 20 places with target pictures from the scene data,
// some locked from the start; a place shown right locks itself. It also keeps the code that
// the freezer's keypad asks for.
class FreezerCupboardPP : public TileSwapPanel {
    KAVELL_DECLARE_INSTANCE_CLASS(FreezerCupboardPP)

    static constexpr char16_t kRightMessage[] = u"|S|MSG|Perfetto! This is where that gelato goes.|";

    FreezerCupboardPP() : TileSwapPanel(kFreezerCupboardPieces, u"freezer_cupboard_logic") {}

    bool LoadState(const KavellEngine::XmlNode& element) override;
    void SaveState(KavellEngine::XmlNode& popupElement) const override;
    void OnCheckBoxPressed(KavellEngine::CheckBox* checkBox) override;

    const KavellEngine::String& GetCode() const { return m_Code; }
    bool WasShuffle() const { return m_WasShuffle; }
    const TilePositions& GetGoodPositions() const { return m_GoodPosition; }

protected:
    const TilePositions& GetTargets() const override { return m_GoodPosition; }
    void Refresh() override;
    void OnSwapped(KavellEngine::CheckBox&, bool, KavellEngine::CheckBox&, bool) override {}
    void OnPieceChanged(bool) override {}
    void OnAnyChange() override;

private:
    // The start order from the targets: shuffled, the locked places right.
    void Shuffle();

    TilePositions m_GoodPosition;
    TilePositions m_LockedPosition;
    KavellEngine::String m_Code;
    bool m_WasShuffle = false;
};

} // namespace Petalwick
