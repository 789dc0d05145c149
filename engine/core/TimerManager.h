#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"

namespace KavellEngine {

class ITimerListener {
public:
    virtual ~ITimerListener() = default;
    virtual void OnTimer(WeakHandle timer) = 0;
};

// The game clock the timers run on: game time in counter units, and units per second. The main
// loop's frame timer provides it; tests step one of their own.
class IGameClock {
public:
    virtual ~IGameClock() = default;
    virtual int64_t GetGameTime() const = 0;
    virtual int64_t GetFrequency() const = 0;
};

// A timer as its owner sees it through its handle. Owners pause it, resume it (clear `paused`
// and set `start` to the current game time) or mark it deleted; the manager frees it.
struct Timer {
    // While set the timer never fires; its period restarts at every update.
    bool paused = false;
    // Removed and freed at the next update.
    bool deleted = false;
    ITimerListener* listener = nullptr;
    // Game time at which the current period began, and the period, in counter units.
    int64_t start = 0;
    int64_t period = 0;
};

// Periodic callbacks on the game clock, run once per fixed step before the instance tree.
class TimerManager : public Singleton<TimerManager> {
public:
    static constexpr float kShortestPeriod = 0.0001f;

    // The clock must outlive the manager.
    explicit TimerManager(const IGameClock& clock);
    ~TimerManager();

    // A timer that fires every `seconds` from now; the empty handle for a period below 0.1 ms or
    // without a listener. A timer made during an update takes part from the next one on.
    WeakHandle CreateTimer(float seconds, ITimerListener* listener);
    void Update();

    // The timer behind a handle of this manager, else null.
    Timer* GetTimer(const WeakHandle& handle) const;
    int64_t GetGameTime() const { return m_Clock.GetGameTime(); }

    size_t GetTimerCount() const { return m_Live.size() + m_Pending.size(); }

private:
    struct Entry {
        WeakHandle handle;
        std::unique_ptr<Timer> timer;
    };

    void Fire(Entry& entry, int64_t now);

    const IGameClock& m_Clock;
    HandlePool m_Pool;
    std::vector<Entry> m_Live;
    std::vector<Entry> m_Pending;
    bool m_Updating = false;
};

} // namespace KavellEngine
