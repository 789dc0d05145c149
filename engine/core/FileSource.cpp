/*
 * Copies a range out of a file's shared buffer once its bounds are checked.
 */
#include "engine/core/FileSource.h"

#include <cstring>

namespace KavellEngine {

bool FileSource::ReadAt(uint32_t offset, void* destination, uint32_t length) const
{
    const uint32_t size = GetSize();
    // Subtracting avoids offset + length, which could wrap around.
    if (offset > size || length > size - offset) {
        return false;
    }
    if (length > 0) {
        std::memcpy(destination, m_Bytes->data() + offset, length);
    }
    return true;
}

} // namespace KavellEngine
