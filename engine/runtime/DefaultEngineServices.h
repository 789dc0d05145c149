#pragma once

#include "engine/core/Console.h"
#include "engine/core/EngineServices.h"

namespace KavellEngine {

// Stand-ins that keep the state the engine manager asks for: scripts run with them until they
// exist, and tests take the silent audio in place of a sound system.

class SilentAudio : public IAudioService {
public:
    void SetEnabled(bool enabled) override { m_Enabled = enabled; }
    bool IsEnabled() const override { return m_Enabled; }
    bool CreateSystem(int) override { return true; }
    void SetMuted(bool muted) override { m_Muted = muted; }
    void Update() override {}
    bool IsMuted() const { return m_Muted; }

private:
    bool m_Enabled = true;
    bool m_Muted = false;
};

} // namespace KavellEngine
