#pragma once

#include "game/scenes/Popup.h"

namespace Petalwick {

// A popup that hosts a mini-game: it makes its own border, is centred right of the side panel,
// and leaves the pointer to the game inside it.
class MinigamePopup : public Popup {
    KAVELL_DECLARE_INSTANCE_CLASS(MinigamePopup)

    static constexpr char16_t kBorderDefinition[] = u"minigame_popup_frame_1";
    static constexpr float kMinigameCentreLeft = 200.0f;
    // The border sits this far above the popup's own position.
    static constexpr float kBorderRise = 15.0f;

    void Open() override;
    void OnReady(const KavellEngine::WeakHandle& handle) override;

    // The hosted mini-game takes the pointer and the timeline.
    void OnFrameChanged(const KavellEngine::WeakHandle&) override {}
    void OnMouseDown(const KavellEngine::WeakHandle&, int32_t) override {}
    void OnMouseUp(const KavellEngine::WeakHandle&, int32_t) override {}
    void OnMouseUpOutside(const KavellEngine::WeakHandle&, int32_t) override {}
    void OnTimelineStop(const KavellEngine::WeakHandle&) override {}
    void OnButtonClicked(KavellEngine::Button*) override {}

protected:
    const char16_t* GetElementName() const override { return u"MINIGAME_POPUP"; }
};

} // namespace Petalwick
