/*
 * Keeps a byte buffer with a single position that reads and writes both advance. Every write
 * passes through Write, which grows the buffer through Reserve, then moves the size and the
 * position. The ciphers share ApplyCipher, which pads the data, converts it to words, and copies
 * the result back only on success.
 */
#include "engine/core/Stream_Base.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace KavellEngine {

bool Stream_Base::Write(uint32_t count, const void* source)
{
    // Compares with the room left because the sum could wrap: at position 4294967290 only 5 more
    // bytes fit, so a count of 10 is refused.
    if (count > std::numeric_limits<uint32_t>::max() - m_Position) {
        return false;
    }
    const uint32_t end = m_Position + count;
    Reserve(end);
    if (count > 0) {
        // A stream appended to itself copies onto its own bytes.
        std::memmove(m_Data.get() + m_Position, source, count);
    }
    // Overwriting inside the data keeps the size: with 10 bytes, writing 3 at position 4 moves the
    // position to 7 and leaves the size at 10.
    m_Size = std::max(m_Size, end);
    m_Position = end;
    return true;
}

uint32_t Stream_Base::Read(uint32_t count, void* destination)
{
    const uint32_t copied = std::min(count, m_Size - m_Position);
    if (copied > 0) {
        std::memcpy(destination, m_Data.get() + m_Position, copied);
    }
    m_Position += copied;
    return copied;
}

Stream_Base& Stream_Base::ReadInto(Stream_Base& out, uint32_t count)
{
    const uint32_t taken = std::min(count, m_Size - m_Position);
    std::unique_ptr<uint8_t[]> bytes(taken > 0 ? new uint8_t[taken] : nullptr);
    Read(taken, bytes.get());
    out.m_Data = std::move(bytes);
    out.m_Capacity = taken;
    out.m_Size = taken;
    out.m_Position = 0;
    return out;
}

void Stream_Base::Seek(int32_t offset, int origin)
{
    int64_t base = 0;
    switch (origin) {
    case Begin: base = 0; break;
    case Current: base = m_Position; break;
    case End: base = m_Size; break;
    default: return;
    }
    // Computed in 64 bits so that a negative offset can't wrap: with 10 bytes, -20 from the end
    // gives 0.
    m_Position = static_cast<uint32_t>(std::clamp<int64_t>(base + offset, 0, m_Size));
}

void Stream_Base::Reserve(uint32_t capacity)
{
    if (capacity <= m_Capacity) {
        return;
    }
    std::unique_ptr<uint8_t[]> grown(new uint8_t[capacity]);
    if (m_Size > 0) {
        std::memcpy(grown.get(), m_Data.get(), m_Size);
    }
    m_Data = std::move(grown);
    m_Capacity = capacity;
}

bool Stream_Base::Append(Stream_Base& other)
{
    const uint32_t unread = other.m_Size - other.m_Position;
    if (!Write(unread, other.m_Data.get() + other.m_Position)) {
        return false;
    }
    other.m_Position = other.m_Size;
    return true;
}

template <typename Cipher>
bool Stream_Base::ApplyCipher(Cipher cipher, const SaveKey& key)
{
    Seek(0, End);
    const uint8_t padding[3] = {};
    // The outer remainder turns 4 into 0 for data already aligned: 10 bytes get 2 more, 8 get
    // none. Deciphering doesn't remove the padding.
    if (!Write((4 - m_Size % 4) % 4, padding)) {
        return false;
    }
    std::vector<uint32_t> words(m_Size / 4);
    for (size_t i = 0; i < words.size(); ++i) {
        const uint8_t* p = m_Data.get() + 4 * i;
        // Shifts fix the byte order whatever the machine: bytes 01 02 03 04 become 0x04030201.
        words[i] = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                   (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
    if (!cipher(words.data(), words.size(), key)) {
        return false;
    }
    for (size_t i = 0; i < words.size(); ++i) {
        uint8_t* p = m_Data.get() + 4 * i;
        for (int b = 0; b < 4; ++b) {
            p[b] = static_cast<uint8_t>(words[i] >> (8 * b));
        }
    }
    return true;
}

bool Stream_Base::Encipher(const SaveKey& key)
{
    return ApplyCipher(XxteaEncrypt, key);
}

bool Stream_Base::Decipher(const SaveKey& key)
{
    return ApplyCipher(XxteaDecrypt, key);
}

} // namespace KavellEngine
