#pragma once

#include "game/scenes/CounterLocation.h"

namespace Petalwick {

// The bride's room: leaves, hearts and flowers counted up, the panel's "counter" showing how many
// of twenty are still to gather. At twenty the wooden box becomes a hint's target and, a little
// later, a balloon tells the player to crack it. The scene's items to win are not this
// location's; the popup's own rules win it.
class BridesRoom2 : public CounterLocation {
    KAVELL_DECLARE_INSTANCE_CLASS(BridesRoom2)

    static constexpr int32_t kToGather = 20;
    static constexpr int32_t kBalloonFrames = 160;
    static constexpr char16_t kBoxZone[] = u"click_wooden_box";
    static constexpr char16_t kBalloon[] = u"Game_CrackWoodenBoxBalloon";
    static constexpr int32_t kBalloonX = 385;
    static constexpr int32_t kBalloonY = 220;
    static constexpr int32_t kBalloonDelay = 20;

    BridesRoom2();

    void CheckCompletion(Popup&) override {}
    void OnUpdate(const KavellEngine::WeakHandle& handle) override;

protected:
    void Win(Puzzle*) override {}
    void OnCollected(int kind, const KavellEngine::String& id) override;
    void ShowNumberText() override;
    void ShowExtras() override;

private:
    // Frames until the balloon; -1 when it is not waiting.
    int32_t m_BalloonCountdown = -1;
};

} // namespace Petalwick
