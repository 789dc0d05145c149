#pragma once

#include "game/scenes/CombinationCloseUp.h"

namespace Petalwick {

// The wooden box: three reels of 1 to 9; it opens once they show the combination, and again at
// every later stop while the combination stands.
class WoodenBox : public CombinationCloseUp {
    KAVELL_DECLARE_INSTANCE_CLASS(WoodenBox)

    static constexpr float kTurnSpeed = 0.2f;
    static constexpr float kOpeningSpeed = 0.08f;

    WoodenBox();

protected:
    void OnWheelStopped(const KavellEngine::String& wheelName) override;
};

} // namespace Petalwick
