#pragma once

#include "game/scenes/FindListLocation.h"

namespace Petalwick {

// The theatre's list, re-checked against the scene popup "Theater3_spopup" after each find and
// won once nothing is left and the escape scene is done. It keeps no won flag: the board stops
// asking once the scene is won. Its panel lets clicks through to the popup's zones under it.
class Theater3_loc : public FindListLocation {
    KAVELL_DECLARE_INSTANCE_CLASS(Theater3_loc)

    static constexpr char16_t kMeasuringName[] = u"_bakery_crisis_list_fake_text";
    static constexpr char16_t kRecheckPopup[] = u"Theater3_spopup";

    Theater3_loc() : FindListLocation(kMeasuringName, kRecheckPopup, false) {}

    void CheckCompletion(Popup& popup) override;
    bool EatsMouse(const KavellEngine::WeakHandle&) override { return false; }
    virtual void Win(Puzzle* puzzle);
};

} // namespace Petalwick
