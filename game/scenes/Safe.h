#pragma once

#include "game/scenes/CombinationCloseUp.h"

namespace Petalwick {

// The safe: three wheels of 0 to 9; pulling the handle ("click_Safe") opens the door when they
// show the combination, else the handle only jiggles.
class Safe : public CombinationCloseUp {
    KAVELL_DECLARE_INSTANCE_CLASS(Safe)

    static constexpr float kTurnSpeed = 0.08f;
    static constexpr char16_t kHandleButton[] = u"click_Safe";

    Safe();
    void OnButtonClicked(KavellEngine::Button* button) override;
};

} // namespace Petalwick
