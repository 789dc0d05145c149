#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/SaveCipher.h"

namespace KavellEngine {

// A growable byte buffer with one read and write position (0 <= position <= size). The save
// store builds its files in it and the image cache reads its files out of it. Growth is exact:
// a write that needs more room reallocates to precisely the bytes needed.
class Stream_Base {
public:
    enum Origin { Begin = 0, Current = 1, End = 2 };

    Stream_Base() = default;
    virtual ~Stream_Base() = default;
    Stream_Base(const Stream_Base&) = delete;
    Stream_Base& operator=(const Stream_Base&) = delete;

    // Copies the bytes to the position, growing the stream as needed, and advances. False, and
    // nothing written, when the stream would pass 4 GiB.
    bool Write(uint32_t count, const void* source);
    // Copies up to `count` bytes from the position and advances; returns how many.
    uint32_t Read(uint32_t count, void* destination);
    // Moves up to `count` bytes from the position into `out`, which then holds exactly those.
    Stream_Base& ReadInto(Stream_Base& out, uint32_t count);
    // The target is clamped to [0, size]; an unknown origin leaves the position unchanged.
    void Seek(int32_t offset, int origin);
    void Reserve(uint32_t capacity);
    // Writes the other stream's unread bytes here and moves its position to its end.
    bool Append(Stream_Base& other);

    // Pads the data with zero bytes to a multiple of 4 (the position ends at the end), then
    // enciphers or deciphers all of it in place as one block of little-endian words. False, with
    // the data only padded, when it holds fewer than two words.
    bool Encipher(const SaveKey& key);
    bool Decipher(const SaveKey& key);

    const uint8_t* GetData() const { return m_Data.get(); }
    uint8_t* GetData() { return m_Data.get(); }
    uint32_t GetSize() const { return m_Size; }
    uint32_t GetCapacity() const { return m_Capacity; }
    uint32_t GetPosition() const { return m_Position; }

private:
    template <typename Cipher>
    bool ApplyCipher(Cipher cipher, const SaveKey& key);

    std::unique_ptr<uint8_t[]> m_Data;
    uint32_t m_Capacity = 0;
    uint32_t m_Size = 0;
    uint32_t m_Position = 0;
};

} // namespace KavellEngine
