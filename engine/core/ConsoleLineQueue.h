#pragma once

#include <mutex>
#include <vector>

#include "engine/core/String.h"

namespace KavellEngine {

class Console;

// Console lines handed over from any thread; the main loop runs them on the main thread.
class ConsoleLineQueue {
public:
    void Push(const String& line);
    // Runs every queued line, oldest first, and empties the queue. Lines queued while they run
    // wait for the next call.
    void RunAll(Console& console);

private:
    std::mutex m_Lock;
    std::vector<String> m_Lines;
};

} // namespace KavellEngine
