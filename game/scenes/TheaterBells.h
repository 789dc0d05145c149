#pragma once

#include <array>

#include "engine/scene/Panel.h"
#include "engine/scene/StateMachine.h"
#include "game/scenes/BellSequence.h"

namespace Petalwick {

class Popup;

// Four bells in a scene popup: the handle "turner" rings a sequence of three, and ringing it
// back on "button_0" to "button_3" solves the close-up, which also turns the scene's help
// button from panic to hint.
class TheaterBells : public KavellEngine::Panel, public KavellEngine::StateMachine {
    KAVELL_DECLARE_INSTANCE_CLASS(TheaterBells)

    enum State : int32_t { kFinished = 0, kWaiting = 1, kDemonstration = 2, kRinging = 3 };
    static constexpr BellNumbers kSequence = {2, 0, 3};
    static constexpr float kRingSpeed = 1.0f;

    void OnReady(const KavellEngine::WeakHandle& handle) override;
    void OnButtonClicked(KavellEngine::Button* button) override;
    void OnTimelineStop(const KavellEngine::WeakHandle& handle) override;

    bool IsSolved() const { return m_Solved; }
    const BellPresses& GetPresses() const { return m_Presses; }

protected:
    void OnEnterState(int32_t state) override;
    void OnExitState(int32_t) override {}
    void OnUpdateState(int32_t) override {}

private:
    void Ring(int32_t bell);
    void SetBellsEnabled(bool enabled);
    void ShowTurnerLabel(uint32_t frame);
    void OnSolved();
    Popup* GetPopup() const;

    bool m_TurnerActive = false;
    KavellEngine::Component* m_Turner = nullptr;
    std::array<KavellEngine::Component*, kBellCount> m_Buttons{};
    std::array<KavellEngine::WeakHandle, kBellCount> m_Bells;
    bool m_Solved = false;
    int32_t m_DemoPosition = 0;
    BellPresses m_Presses{kSequence};
};

} // namespace Petalwick
