#include "engine/core/TimerManager.h"

#include <cmath>
#include <limits>

namespace KavellEngine {

namespace {

// At least one count, so that a period too short for a coarse clock cannot fire forever.
int64_t PeriodInCounts(float seconds, int64_t frequency)
{
    const double counts = static_cast<double>(seconds) * static_cast<double>(frequency);
    if (counts >= static_cast<double>(std::numeric_limits<int64_t>::max())) {
        return std::numeric_limits<int64_t>::max();
    }
    return counts < 1.0 ? 1 : static_cast<int64_t>(counts);
}

} // namespace

TimerManager::TimerManager(const IGameClock& clock) : m_Clock(clock)
{
}

TimerManager::~TimerManager()
{
    for (Entry& entry : m_Live) {
        entry.handle.Release(m_Pool);
    }
    m_Live.clear();
    m_Pending.clear();
}

WeakHandle TimerManager::CreateTimer(float seconds, ITimerListener* listener)
{
    // Written so that NaN is refused too.
    if (!(seconds >= kShortestPeriod) || !listener) {
        return WeakHandle();
    }
    auto timer = std::make_unique<Timer>();
    timer->listener = listener;
    timer->start = m_Clock.GetGameTime();
    timer->period = PeriodInCounts(seconds, m_Clock.GetFrequency());
    const WeakHandle handle = m_Pool.Allocate(timer.get(), kSlotTimer);
    (m_Updating ? m_Pending : m_Live).push_back({handle, std::move(timer)});
    return handle;
}

void TimerManager::Update()
{
    if (m_Updating) {
        return; // a callback cannot run the walk again inside itself
    }
    m_Updating = true;
    const int64_t now = m_Clock.GetGameTime();
    for (size_t i = m_Live.size(); i-- > 0;) {
        Entry& entry = m_Live[i];
        if (!entry.handle.IsValid()) {
            m_Live.erase(m_Live.begin() + static_cast<ptrdiff_t>(i));
        } else if (entry.timer->deleted) {
            entry.handle.Release(m_Pool);
            m_Live.erase(m_Live.begin() + static_cast<ptrdiff_t>(i));
        } else {
            Fire(entry, now);
        }
    }
    m_Updating = false;
    for (Entry& entry : m_Pending) {
        m_Live.push_back(std::move(entry));
    }
    m_Pending.clear();
}

void TimerManager::Fire(Entry& entry, int64_t now)
{
    Timer& timer = *entry.timer;
    if (timer.paused) {
        timer.start = now;
    }
    int64_t elapsed = now - timer.start;
    if (elapsed < timer.period || !timer.listener) {
        return;
    }
    // Flags are read again after every call: the listener may pause or delete its timer.
    do {
        timer.listener->OnTimer(entry.handle);
        elapsed -= timer.period;
    } while (!timer.deleted && !timer.paused && elapsed >= timer.period);
    // What is left of the last period is dropped.
    timer.start = now;
}

Timer* TimerManager::GetTimer(const WeakHandle& handle) const
{
    return static_cast<Timer*>(m_Pool.Get(handle));
}

} // namespace KavellEngine
