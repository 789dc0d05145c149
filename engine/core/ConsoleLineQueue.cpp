/*
 * Collects console lines under a mutex and executes them in batches on the thread that calls
 * RunAll.
 */
#include "engine/core/ConsoleLineQueue.h"

#include "engine/core/Console.h"

namespace KavellEngine {

void ConsoleLineQueue::Push(const String& line)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Lines.push_back(line);
}

void ConsoleLineQueue::RunAll(Console& console)
{
    std::vector<String> lines;
    {
        // Held for the swap only: a command that calls Push while it runs would otherwise lock the
        // same mutex again.
        std::lock_guard<std::mutex> hold(m_Lock);
        lines.swap(m_Lines);
    }
    for (const String& line : lines) {
        console.Execute(line);
    }
}

} // namespace KavellEngine
