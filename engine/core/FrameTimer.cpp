/*
 * Runs a game clock in fixed steps against the high-resolution counter and keeps frame-rate
 * statistics. Init must come first, since it sets the frequency and step length the other
 * calculations use. TickTest advances the game clock by at most one step a call, while
 * MeasureFrame works from its own start time and does not touch the steps.
 */
#include "engine/core/FrameTimer.h"

#include "platform/system/System.h"

namespace KavellEngine {

int64_t FrameTimer::Now()
{
    return static_cast<int64_t>(Platform::System().Counter());
}

bool FrameTimer::Init()
{
    m_Frequency = static_cast<int64_t>(Platform::System().CounterFrequency());
    if (m_Frequency < 60) {
        m_Frequency = 60; // a counter this coarse cannot exist; keep the step length non-zero
    }
    m_StepLength = m_Frequency / 60;
    m_StepBase = Now();
    m_GameTime = 0;
    m_Start = m_StepBase;
    m_FrameClock = 0;
    m_PreviousFrameClock = 0;
    m_FrameRate = 0.0;
    m_FrameRateHistory.clear();
    m_SlowTime = 0.0;
    m_StepDue = false;
    return true;
}

void FrameTimer::SetSlowLimits(double thresholdFps, double alertSeconds)
{
    m_SlowThreshold = thresholdFps;
    m_SlowAlertTime = alertSeconds;
}

// Time beyond the step taken stays counted from m_StepBase: with a step of 100 and 250 elapsed,
// two calls in a row give a step each and a third, at 50, gives none.
void FrameTimer::TickTest()
{
    const int64_t now = Now();
    const int64_t elapsed = now - m_StepBase;
    if (elapsed > kMaxBacklogSteps * m_StepLength) {
        m_StepBase = now;
        m_StepDue = false;
    } else if (elapsed > m_StepLength) {
        m_GameTime += m_StepLength;
        m_StepBase += m_StepLength;
        m_StepDue = true;
    } else {
        m_StepDue = false;
    }
}

void FrameTimer::MeasureFrame()
{
    m_FrameClock = Now() - m_Start;
    const double frequency = static_cast<double>(m_Frequency);
    double dt = static_cast<double>(m_FrameClock) / frequency - static_cast<double>(m_PreviousFrameClock) / frequency;
    const double shortest = static_cast<double>(0.001f);
    // These limits keep the rate between 1 and about 1000 and let a long stall add no more than
    // one second to the slow time.
    if (dt < shortest) {
        dt = shortest;
    } else if (dt > 1.0) {
        dt = 1.0;
    }
    m_PreviousFrameClock = m_FrameClock;
    m_FrameRate = 1.0 / dt;
    while (m_FrameRateHistory.size() >= kHistoryLength) {
        m_FrameRateHistory.pop_front();
    }
    m_FrameRateHistory.push_back(m_FrameRate);
    if (m_SlowThreshold > m_FrameRate) {
        m_SlowTime += dt;
    } else {
        // A single frame at or above the threshold starts the count anew.
        m_SlowTime = 0.0;
    }
}

void FrameTimer::ResetStepBase()
{
    m_StepBase = Now();
}

} // namespace KavellEngine
