#pragma once

#include "game/scenes/FindListLocation.h"

namespace Petalwick {

// The crisis in Tamsin's room: a list that always holds the lucky charm bracelet, re-checked
// against the scene popup "bride_things_spopup" after each find; won as soon as nothing is left.
class TamsinsRoomCrisis : public FindListLocation {
    KAVELL_DECLARE_INSTANCE_CLASS(TamsinsRoomCrisis)

    static constexpr char16_t kMeasuringName[] = u"_bakery_crisis_list_fake_text";
    static constexpr char16_t kRecheckPopup[] = u"bride_things_spopup";
    static constexpr char16_t kBracelet[] = u"H_1_Lucky_charm_bracelet";

    TamsinsRoomCrisis() : FindListLocation(kMeasuringName, kRecheckPopup, true) {}

    void OnPopupFrame(int32_t frameIndex) override;
    void CheckCompletion(Popup& popup) override;
};

} // namespace Petalwick
