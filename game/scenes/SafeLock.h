#pragma once

#include "game/scenes/CombinationCloseUp.h"

namespace Petalwick {

// The safe lock: four wheels of 0 to 9; a listening device reacts to each wheel that reaches its
// digit, and the door opens once all four show the combination.
class SafeLock : public CombinationCloseUp {
    KAVELL_DECLARE_INSTANCE_CLASS(SafeLock)

    static constexpr float kTurnSpeed = 0.2f;
    static constexpr float kDeviceSpeed = 0.4f;

    SafeLock();

protected:
    void OnWheelStopped(const KavellEngine::String& wheelName) override;
};

} // namespace Petalwick
