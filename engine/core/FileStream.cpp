/*
 * Moves a 32-bit position over one file's bytes: Read copies from it and advances it, Seek
 * replaces it. Read may leave it at the end, where further reads return 0; a refused Seek leaves
 * it unchanged.
 */
#include "engine/core/FileStream.h"

#include <algorithm>
#include <cstring>

namespace KavellEngine {

uint32_t FileStream::Read(void* buffer, uint32_t count)
{
    const uint32_t size = m_File.GetSize();
    if (!m_File.IsFound() || m_Position >= size) {
        return 0;
    }
    // With size 10, position 8 and count 4, 2 bytes are copied.
    const uint32_t copied = std::min(count, size - m_Position);
    if (copied > 0) {
        std::memcpy(buffer, m_File.GetData() + m_Position, copied);
    }
    m_Position += copied;
    return copied;
}

bool FileStream::Seek(int64_t offset, SeekOrigin origin, uint64_t* newPosition)
{
    if (!m_File.IsFound()) {
        return false;
    }
    const int64_t size = m_File.GetSize();
    int64_t base = 0;
    switch (origin) {
    case SeekOrigin::Begin: base = 0; break;
    case SeekOrigin::Current: base = m_Position; break;
    case SeekOrigin::End: base = size; break;
    default: return false;
    }
    // Both terms are far from the limits of 64 bits unless the offset is; then it is out of range.
    if (offset > size || offset < -size) {
        return false;
    }
    // For size 10, End with -3 gives 7, while End with 0 gives 10 and is refused. In an empty file
    // even 0 is refused.
    const int64_t target = base + offset;
    if (target < 0 || target >= size) {
        return false;
    }
    m_Position = static_cast<uint32_t>(target);
    if (newPosition) {
        *newPosition = m_Position;
    }
    return true;
}

} // namespace KavellEngine
