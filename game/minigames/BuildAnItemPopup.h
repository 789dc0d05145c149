#pragma once

#include <cstdint>

#include "game/minigames/BuyPopup.h"
#include "game/shell/ShopInfo.h"

namespace Petalwick {

class BaIOptions;

// "BaI_Popup_BaI": the popup of a configurable item of the shop. The player steps through the
// options of its two parts with two arrow boxes ("BaIOption" for track 1, "BaIOption1" for
// track 2); the big preview shows the choice, and the price is the item's own (on the first
// purchase) plus the options that differ from those bought. OK stores the choice.
class BuildAnItemPopup : public BuyPopup {
    KAVELL_DECLARE_INSTANCE_CLASS(BuildAnItemPopup)

    void Init(const KavellEngine::String& name) override;
    void Update() override;
    void Close(int32_t result) override;
    // The definition the configurable object is made from.
    KavellEngine::String GetKey() const override;

    // The choice being made: the stored one, or zeros for an item never bought.
    const ShopInfo::BuyStatus& GetOwnStatus() const { return m_OwnStatus; }
    ShopInfo::BuyStatus& GetOwnStatus() { return m_OwnStatus; }
    // Takes the stored choice when there is none yet, then shows the choice and its price.
    void LoadOptions();
    void UpdateOptions(int32_t option1, int32_t option2);

protected:
    void Prepare() override;

private:
    BaIOptions* GetOptions(int32_t track) const;
    // The "Cost" text of an arrow box: "Current" for the option bought, else its price.
    void ShowOptionCost(int32_t track, int32_t option, int32_t bought);

    ShopInfo::BuyStatus m_OwnStatus;
};

} // namespace Petalwick
