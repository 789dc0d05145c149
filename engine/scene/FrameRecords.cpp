/*
 * Keeps run starts and their poses in two parallel lists, so a frame's pose is found by binary
 * search; this needs ascending starts, the first of them 0.
 */
#include "engine/scene/FrameRecords.h"

#include <algorithm>

namespace KavellEngine {

void FrameRecords::Reset(uint32_t length)
{
    m_RunStarts.clear();
    m_RunRecords.clear();
    m_Length = length;
}

void FrameRecords::AppendRun(uint32_t first, const FrameRecord& record)
{
    m_RunStarts.push_back(first);
    m_RunRecords.push_back(record);
}

const FrameRecord& FrameRecords::operator[](size_t frame) const
{
    // With starts 0, 5 and 9, frame 7 finds 9 as the first later start, and one step back gives
    // the run from 5.
    const auto after = std::upper_bound(m_RunStarts.begin(), m_RunStarts.end(), frame);
    return m_RunRecords[static_cast<size_t>(after - m_RunStarts.begin()) - 1];
}

} // namespace KavellEngine
