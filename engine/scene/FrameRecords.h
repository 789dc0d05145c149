#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace KavellEngine {

// The pose of a timeline child on one frame.
struct FrameRecord {
    float x = 0.0f;
    float y = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // Radians, from 0 to 2 pi.
    float rotation = 0.0f;
    float opacity = 1.0f;
    // The integer colour as a float; -1 leaves the child's colour alone.
    float colour = -1.0f;
};

// The poses of one timeline child, one for each frame of its movie from the child's create frame
// on. A Frame element poses a run of frames alike and the last one repeats to the end, so the
// poses are kept by run: what a timeline keeps is bounded by its file, however long the movie.
class FrameRecords {
public:
    // `length` frames and no pose yet: runs are appended next, the first one from frame 0.
    void Reset(uint32_t length);
    // From `first` (below the length, after the last run's first frame) on, the frames take
    // this pose.
    void AppendRun(uint32_t first, const FrameRecord& record);

    size_t size() const { return m_Length; }
    bool empty() const { return m_Length == 0; }
    // The pose of a frame below size().
    const FrameRecord& operator[](size_t frame) const;

private:
    std::vector<uint32_t> m_RunStarts;
    std::vector<FrameRecord> m_RunRecords;
    uint32_t m_Length = 0;
};

} // namespace KavellEngine
