#pragma once

#include <cstdint>
#include <optional>

#include "engine/scene/Screen.h"

namespace Petalwick {

class Board;
class BuildAnItemPannel;
struct BuildAnItemEntry;

// "Buy_Popup_BaI": the popup of an item button of the shop for the next stage of an upgrade
// item: its picture, name, description and price, and "BuyButton" (the first purchase) or
// "UpgradeButton" (an upgrade). OK on it buys the stage: the money is taken, the purchase is
// stored in the profile, the new stage appears in the scene and the strip is rebuilt. A stage
// without a price, or one the player cannot pay, is not sold, whatever state the button is in.
class BuyPopup : public KavellEngine::Screen {
    KAVELL_DECLARE_INSTANCE_CLASS(BuyPopup)

    // A popup over a scene is centred right of the scene's panel.
    static constexpr int32_t kSceneCentreOrigin = 200;

    void Init(const KavellEngine::String& name) override;
    void Update() override;
    // OK buys; the popup leaves at the screen manager's next update whatever the result.
    void Close(int32_t result) override;
    // The item button (or for the build-an-item popup the configurable object) and its board.
    virtual void Setup(const KavellEngine::WeakHandle& target, Board* board);
    // The shop key of what is for sale.
    virtual KavellEngine::String GetKey() const;

    // The price of what is offered, when it has one.
    std::optional<int32_t> GetPrice() const { return m_Price; }

    // IInstanceEventHandler
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    // ButtonListener: the offered button buys; the others are the screen's.
    void OnButtonClicked(KavellEngine::Button* button) override;

protected:
    // The popup's parts for its target, once it is ready and set up.
    virtual void Prepare();
    Board* GetBoard() const;
    BuildAnItemPannel* GetShopPanel() const;
    // The price-list entry of the key; null without the panel.
    const BuildAnItemEntry* GetEntry() const;
    // Whether the profile's money pays the price; false without a price.
    bool CanPay(const std::optional<int32_t>& price) const;
    // The picture, name and description of the key's item.
    void ShowItem();
    // Takes the price from the profile's money and shows what is left.
    void TakeMoney(int32_t price);
    void ShowText(const char16_t* path, const KavellEngine::String& text);

    KavellEngine::WeakHandle m_Target;
    KavellEngine::WeakHandle m_Board;
    std::optional<int32_t> m_Price;
    bool m_FirstUpdate = true;
    bool m_ReadySeen = false;

private:
    void OfferButton();
    void Buy();
};

} // namespace Petalwick
