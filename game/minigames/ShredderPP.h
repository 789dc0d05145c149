#pragma once

#include <cstdint>
#include <vector>

#include "game/minigames/MinigameHostPanel.h"

namespace Petalwick {

// The host of the shredder: it keeps the stripes' order (stripe numbers in display order, empty
// before the first visit) and the game's state (1 playing, 2 solved) with the popup's state. On
// its popup's second frame it hands both to the game "shredder_game_logic", which writes them
// back after every swap.
class ShredderPP : public MinigameHostPanel {
    KAVELL_DECLARE_INSTANCE_CLASS(ShredderPP)

    static constexpr int32_t kGameFrame = 1;

    const std::vector<int32_t>& GetStripesOrder() const { return mv_StripesOrder; }
    int32_t GetGameState() const { return m_GameState; }
    // What the game reports after a swap.
    void SetGameProgress(const std::vector<int32_t>& order, int32_t state);

    // PopupPanel
    bool LoadState(const KavellEngine::XmlNode& element) override;
    void SaveState(KavellEngine::XmlNode& popupElement) const override;
    void OnPopupFrame(int32_t index) override;

private:
    std::vector<int32_t> mv_StripesOrder;
    int32_t m_GameState = 1;
};

} // namespace Petalwick
