#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/FSCompressedSource.h"
#include "engine/core/FileManager.h"

namespace KavellFuzz {

using namespace KavellEngine;

// A file source that serves the current input (and whatever else a target puts in) under the
// names the target gives, found whatever their case, separators and leading separator.
class FuzzFiles final : public FileManager::IFSSource {
public:
    // The bytes are not copied: they must outlive the reads.
    void Put(std::u16string_view name, const uint8_t* data, size_t size) { m_Files[Key(String(name))] = {data, size}; }
    void Put(std::u16string_view name, std::string_view text)
    {
        Put(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }

    bool Open() override { return true; }
    bool Close() override { return true; }
    bool IsOpen() const override { return true; }
    bool Read(const String& path, FileSource::Bytes& out) override
    {
        const auto found = m_Files.find(Key(path));
        if (found == m_Files.end()) {
            return false;
        }
        out.assign(found->second.data, found->second.data + found->second.size);
        return true;
    }
    bool Exists(const String& path) const override { return m_Files.count(Key(path)) != 0; }
    const String& GetName() const override { return m_Name; }
    int List(const String&, StringList*, StringList*) const override { return 0; }

private:
    struct Bytes {
        const uint8_t* data = nullptr;
        size_t size = 0;
    };

    static String Key(const String& path)
    {
        String key = FSCompressedSource::NormalisePath(path);
        while (!key.IsEmpty() && key[0] == u'/') {
            key = key.Mid(1);
        }
        return key;
    }

    std::map<String, Bytes> m_Files;
    String m_Name{u"System"};
};

// A file manager, the one of its kind while it lives, whose one source is a FuzzFiles.
class FuzzFileManager {
public:
    FuzzFileManager()
    {
        auto source = std::make_unique<FuzzFiles>();
        m_Source = source.get();
        m_Files.AddSource(std::move(source));
    }
    void Put(std::u16string_view name, const uint8_t* data, size_t size) { m_Source->Put(name, data, size); }
    void Put(std::u16string_view name, std::string_view text) { m_Source->Put(name, text); }

private:
    FileManager m_Files;
    FuzzFiles* m_Source = nullptr;
};

// The input as text up to its first zero byte, and what follows that byte: two documents in one.
inline std::pair<std::string_view, std::string_view> SplitAtZero(const uint8_t* data, size_t size)
{
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const size_t zero = all.find('\0');
    if (zero == std::string_view::npos) {
        return {all, std::string_view()};
    }
    return {all.substr(0, zero), all.substr(zero + 1)};
}

} // namespace KavellFuzz
