#pragma once

#include <cstdint>

#include "engine/scene/Container.h"

namespace Petalwick {

class BuildAnItemPopup;

// One arrow box of the build-an-item popup: "BaIOption" steps the option of track 1,
// "BaIOption1" that of track 2. Its "BaI_Upgrade_Preview" shows the item as the popup's big
// preview does, and the part of it that this track changes is its option view.
class BaIOptions : public KavellEngine::Container {
    KAVELL_DECLARE_INSTANCE_CLASS(BaIOptions)

    // 1 for "BaIOption", 2 for "BaIOption1".
    int32_t GetTrack() const;
    // The preview takes the popup's item, and the option view is found in it.
    void Bind();
    KavellEngine::Instance_Movie* GetOptionView() const;

    // IInstanceEventHandler
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    // ButtonListener: "RightButton" steps on, any other button back, wrapping round the limit.
    void OnButtonClicked(KavellEngine::Button* button) override;

private:
    BuildAnItemPopup* GetPopup() const;

    KavellEngine::WeakHandle m_OptionView;
};

} // namespace Petalwick
