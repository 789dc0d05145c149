#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/String.h"

namespace KavellEngine {

// One file as the file manager hands it out: the whole contents, shared with every other value
// of the same path while any of them lives. The default value is "not found". The bytes belong
// to the values, so a value that outlives the file manager stays valid.
class FileSource {
public:
    using Bytes = std::vector<uint8_t>;

    FileSource() = default;
    FileSource(std::shared_ptr<const Bytes> bytes, String path) : m_Bytes(std::move(bytes)), m_Path(std::move(path)) {}

    // An empty file is found too: its size is 0.
    bool IsFound() const { return m_Bytes != nullptr; }
    const uint8_t* GetData() const { return m_Bytes ? m_Bytes->data() : nullptr; }
    uint32_t GetSize() const { return m_Bytes ? static_cast<uint32_t>(m_Bytes->size()) : 0; }
    const String& GetPath() const { return m_Path; }

    // Copies `length` bytes from `offset` when they lie inside the file; else copies nothing.
    bool ReadAt(uint32_t offset, void* destination, uint32_t length) const;

private:
    std::shared_ptr<const Bytes> m_Bytes;
    String m_Path;
};

} // namespace KavellEngine
