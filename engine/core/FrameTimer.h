#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "engine/core/Singleton.h"
#include "engine/core/TimerManager.h"

namespace KavellEngine {

// The fixed 1/60 s step clock and the game clock, in units of the high-resolution counter, and
// the frame-rate statistics.
class FrameTimer : public IGameClock, public Singleton<FrameTimer> {
public:
    static constexpr size_t kHistoryLength = 30;
    static constexpr int64_t kMaxBacklogSteps = 600;

    // Reads the counter; the thresholds keep their defaults until SetSlowLimits.
    bool Init();
    void SetSlowLimits(double thresholdFps, double alertSeconds);

    // Decides whether a step is due; a due step advances the game clock. More than 600 steps
    // behind, the backlog is dropped instead.
    void TickTest();
    void MeasureFrame();
    // Counts time from now on; what went before is not caught up.
    void ResetStepBase();

    bool IsStepDue() const { return m_StepDue; }
    int64_t GetGameTime() const override { return m_GameTime; }
    double GetGameTimeSeconds() const { return static_cast<double>(m_GameTime) / static_cast<double>(m_Frequency); }
    int64_t GetFrequency() const override { return m_Frequency; }
    int64_t GetStepLength() const { return m_StepLength; }
    double GetFrameRate() const { return m_FrameRate; }
    const std::deque<double>& GetFrameRateHistory() const { return m_FrameRateHistory; }
    double GetSlowTime() const { return m_SlowTime; }
    double GetSlowThreshold() const { return m_SlowThreshold; }
    double GetSlowAlertTime() const { return m_SlowAlertTime; }

private:
    static int64_t Now();

    int64_t m_StepLength = 1;
    bool m_StepDue = false;
    int64_t m_StepBase = 0;
    int64_t m_GameTime = 0;
    int64_t m_Frequency = 1;
    int64_t m_Start = 0;
    int64_t m_FrameClock = 0;
    int64_t m_PreviousFrameClock = 0;
    double m_FrameRate = 0.0;
    std::deque<double> m_FrameRateHistory;
    double m_SlowTime = 0.0;
    double m_SlowThreshold = 12.0;
    double m_SlowAlertTime = 20.0;
};

} // namespace KavellEngine
