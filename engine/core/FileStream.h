#pragma once

#include "engine/core/FileSource.h"
#include "engine/core/IReadStream.h"

namespace KavellEngine {

// A read-only stream over one file of the file manager. It holds its own FileSource, so the
// file stays cached while the stream lives.
class FileStream final : public IReadStream {
public:
    explicit FileStream(FileSource file) : m_File(std::move(file)) {}

    uint32_t Read(void* buffer, uint32_t count) override;
    // Only targets before the end are taken: seeking to exactly the end is refused as well.
    bool Seek(int64_t offset, SeekOrigin origin, uint64_t* newPosition = nullptr) override;
    uint64_t GetPosition() const override { return m_Position; }
    uint64_t GetSize() const override { return m_File.GetSize(); }

    const FileSource& GetFile() const { return m_File; }

private:
    FileSource m_File;
    uint32_t m_Position = 0;
};

} // namespace KavellEngine
