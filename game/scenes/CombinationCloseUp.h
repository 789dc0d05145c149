#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Panel.h"
#include "game/scenes/CombinationWheels.h"

namespace KavellEngine {
class Container;
class Instance_Movie;
} // namespace KavellEngine

namespace Petalwick {

class Popup;

// A lock close-up inside a popup's movie: buttons of its keyboard turn the number wheels
// "number_1"... and the lock opens when they show the close-up's combination. The safe, the
// safe lock and the wooden box differ in wheels, range, names, speed and what opening does.
class CombinationCloseUp : public KavellEngine::Panel {
public:
    struct Settings {
        int32_t m_Wheels;
        int32_t m_Low;
        const char16_t* m_Keyboard;
        // Buttons must begin so; empty takes any name of three parts.
        const char16_t* m_ButtonPrefix;
        float m_TurnSpeed;
        // Played with each turn; null for none.
        const char16_t* m_TurnSound;
    };

    void Init(const KavellEngine::String& name) override;
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    void OnButtonClicked(KavellEngine::Button* button) override;
    void OnTimelineStop(const KavellEngine::WeakHandle& handle) override;

    const CombinationWheels& GetWheels() const { return m_Wheels; }

protected:
    CombinationCloseUp(const Settings& settings, std::vector<int32_t> combination);

    // A wheel's movie stopped turning; its instance name is given.
    virtual void OnWheelStopped(const KavellEngine::String&) {}
    KavellEngine::Container* GetKeyboard() const;
    KavellEngine::Instance_Movie* FindWheel(int32_t wheel) const;
    Popup* GetPopup() const;

    Settings m_Settings;
    std::vector<int32_t> m_Combination;
    CombinationWheels m_Wheels;
    KavellEngine::WeakHandle m_Keyboard;
    // Only the safe lock and the box wait for their wheels to stop.
    bool m_WatchesWheels = false;
};

} // namespace Petalwick
