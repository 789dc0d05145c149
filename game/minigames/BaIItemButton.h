#pragma once

#include <array>
#include <cstdint>

#include "engine/scene/Container.h"

namespace Petalwick {

class BuildAnItemPannel;

// A button of the shop's strip, named after the shop key it sells: a small picture of the item
// at its next stage, its name, its price, and the "CreateBtn" that opens the buy popup. It holds
// the scene objects it sells: target N is the upgrade object of stage N, target 0 also the
// configurable object.
class BaIItemButton : public KavellEngine::Container {
    KAVELL_DECLARE_INSTANCE_CLASS(BaIItemButton)

    static constexpr int32_t kTargets = 3;

    void Init(const KavellEngine::String& name) override;

    // The object the next purchase makes appear, or an empty handle once all is bought.
    KavellEngine::WeakHandle GetTarget() const;
    const KavellEngine::WeakHandle& GetTargetAt(int32_t number) const;
    // Numbers outside the target places are ignored.
    void SetTarget(const KavellEngine::WeakHandle& target, int32_t number);
    // The small picture at that frame, the name and the price of the next stage.
    void Refresh(int32_t frame);

    // IInstanceEventHandler
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    void OnUpdate(const KavellEngine::WeakHandle& handle) override;
    // ButtonListener: "CreateBtn", inside the strip's window, opens the popup of the next stage.
    void OnButtonClicked(KavellEngine::Button* button) override;

private:
    BuildAnItemPannel* GetShopPanel() const;

    std::array<KavellEngine::WeakHandle, kTargets> m_Targets;
    bool m_RefreshPending = true;
};

} // namespace Petalwick
