#pragma once

#include <cstdint>

#include "game/minigames/BuildAnItemEntry.h"
#include "game/scenes/GamePanel.h"
#include "game/scenes/IShopPanel.h"

namespace Petalwick {

// The side panel of a shop scene ("Hud_BaI"): the money, and a scrolling strip of item buttons,
// one for each object of the scene that can be bought now, read against the price list
// "BuildAnItem.xml" and the profile's purchases. The shop has no clock. "done_bttn" ends the
// visit; in the reception's last scenes the shop only shows what was bought.
class BuildAnItemPannel : public GamePanel, public IShopPanel {
    KAVELL_DECLARE_INSTANCE_CLASS(BuildAnItemPannel)

    // Item buttons stand this far apart in the strip; more than this many make it scroll.
    static constexpr float kButtonSpacing = 170.0f;
    static constexpr int32_t kButtonsWithoutSlider = 3;

    void Init(const KavellEngine::String& name) override;

    // The time is hidden and the pause button off: the shop has no clock.
    void UpdateRelaxedMode() override;
    void OnMapButton() override;
    // The message bar, and the strip following its slider.
    void Update() override;

    // IShopPanel
    void RefreshItemButtons(bool displayOnly) override;
    void ShowMapButton() override;
    void PlayReceptionMusicIfBought() override;
    virtual void LoadItems();

    // The price-list entry of the key, or null when the list does not name it.
    const BuildAnItemEntry* FindEntry(const KavellEngine::String& key) const;
    const BuildAnItemTable& GetItems() const { return m_Items; }
    // The strip's button of that key, or null.
    KavellEngine::Instance_Movie* FindItemButton(const KavellEngine::String& key) const;
    // Whether the pointer lies in the strip's window, where the strip's buttons are seen.
    bool IsUnderStripWindow() const;
    // A purchase was made in this visit, or nothing is left to offer.
    bool IsDone() const { return m_Done; }
    void SetDone(bool done) { m_Done = done; }

    // IInstanceEventHandler
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    // ButtonListener: the panel's own buttons.
    void OnButtonClicked(KavellEngine::Button* button) override;

private:
    // Offers one child of the board in its pass (0 configurable, 1 upgrade objects); true when a
    // button was created for it.
    bool AddItemButton(int32_t pass, KavellEngine::Instance_Base& child, int32_t index, bool mayCreate);
    bool AddUpgradeButton(KavellEngine::Instance_Base& child, int32_t index, bool mayCreate);
    bool IsDisplayOnlyScene() const;
    void OnDoneButton();
    int32_t CurrentLevel() const;

    KavellEngine::WeakHandle m_ItemButtons;
    KavellEngine::WeakHandle m_Mask;
    KavellEngine::WeakHandle m_Slider;
    float m_StripRestY = 0.0f;
    bool m_Done = false;
    BuildAnItemTable m_Items;
};

} // namespace Petalwick
