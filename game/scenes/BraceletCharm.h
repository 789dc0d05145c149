#pragma once

#include "game/scenes/PopupPanel.h"

namespace Petalwick {

class ProfileInfo;

// The bracelet of the charms the player has collected: each child of "bracelet.charms" is shown
// while the profile's charm of its instance name counts as collected (value 1). The popup's
// script adds a charm with the event "add_charm", whose target names it; the charms are profile
// data, so the panel saves nothing but its name.
class BraceletCharm : public PopupPanel {
    KAVELL_DECLARE_INSTANCE_CLASS(BraceletCharm)

    static constexpr float kPanelX = 0.0f;
    static constexpr float kPanelY = 175.0f;
    static constexpr int32_t kCollected = 1;

    bool LoadState(const KavellEngine::XmlNode& element) override;
    void SaveState(KavellEngine::XmlNode& popupElement) const override;
    void OnAction(PopupAction& action, Puzzle* puzzle) override;
    bool EatsMouse(const KavellEngine::WeakHandle&) override { return true; }
    void OnReady(const KavellEngine::WeakHandle& handle) override;

    virtual void RefreshCharms();

private:
    ProfileInfo* GetProfile() const;

    KavellEngine::WeakHandle m_Charms;
};

} // namespace Petalwick
