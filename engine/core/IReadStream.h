#pragma once

#include <cstdint>

namespace KavellEngine {

// A read-only stream of bytes, handed to the decoders that read a file piece by piece.
class IReadStream {
public:
    enum class SeekOrigin { Begin, Current, End };

    virtual ~IReadStream() = default;

    // Copies up to `count` bytes from the position and advances by as many; returns that count,
    // 0 at the end.
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    // Moves to a position inside the stream; a target outside it is refused and the position
    // kept. `newPosition` receives the position when the seek is taken.
    virtual bool Seek(int64_t offset, SeekOrigin origin, uint64_t* newPosition = nullptr) = 0;
    virtual uint64_t GetPosition() const = 0;
    virtual uint64_t GetSize() const = 0;
};

} // namespace KavellEngine
