#pragma once

#include "game/scenes/PopupPanel.h"

namespace Petalwick {

// A panel that only takes its place on the side panel: a popup that shows nothing of its own
// there uses it to hide the scene's list, modal and in front, and the save keeps those flags.
class FakeEmpty : public PopupPanel {
    KAVELL_DECLARE_INSTANCE_CLASS(FakeEmpty)

    static constexpr float kPanelX = 0.0f;
    static constexpr float kPanelY = 175.0f;

    void SaveState(KavellEngine::XmlNode& popupElement) const override;
    bool EatsMouse(const KavellEngine::WeakHandle&) override { return true; }
    void OnReady(const KavellEngine::WeakHandle& handle) override;
};

} // namespace Petalwick
