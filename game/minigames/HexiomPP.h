#pragma once

#include <array>
#include <cstdint>

#include "game/minigames/MinigameHostPanel.h"

namespace Petalwick {

// The host of the elevator's Hexiom boards "game1" to "game3" in one popup: it keeps which are
// solved with the popup's state, lights a bulb "game<n>_bulb" for each, shows in its "list.count"
// how many are left, and once all three are solved moves the scene popups "Hole_spopup" and
// "pause_logic_spopup" on.
class HexiomPP : public MinigameHostPanel {
    KAVELL_DECLARE_INSTANCE_CLASS(HexiomPP)

    static constexpr int32_t kGameCount = 3;

    // Whether the board of that instance name is solved; false for any other name.
    bool IsGameWon(const KavellEngine::String& game) const;

    // PopupPanel
    bool LoadState(const KavellEngine::XmlNode& element) override;
    void SaveState(KavellEngine::XmlNode& popupElement) const override;
    void Reset() override;
    void CheckCompletion(Popup& popup) override;
    void OnPopupFrame(int32_t index) override;
    void OnAction(PopupAction& action, Puzzle* puzzle) override;

private:
    // MinigameHostPanel
    void OnHostReady() override;

    void LightBulbs();
    void UpdateCount();

    // m_IsGame1Win, m_IsGame2Win and m_IsGame3Win.
    std::array<bool, kGameCount> m_IsGameWin = {};
    std::array<KavellEngine::WeakHandle, kGameCount> m_Bulbs;
    KavellEngine::WeakHandle m_List;
};

} // namespace Petalwick
