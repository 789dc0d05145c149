#pragma once

#include <map>
#include <memory>

#include "engine/core/FileManager.h"

namespace Platform::Fs {
class ReadOnlyFile;
}

namespace KavellEngine {

// The files of one ZIP archive ("data.dat", or a package's archive). Opening reads the central
// directory once; every read then goes to the entry's local header and returns the whole entry,
// stored or deflated. Entries are found by their name lower-cased with "/" separators. Every
// length and offset read from the archive is checked against the file, so a damaged archive
// fails to open or fails the read of the damaged entry.
class FSCompressedSource final : public FileManager::IFSSource {
public:
    // The central directory header of an entry, as read.
    struct Entry {
        uint16_t versionMadeBy = 0;
        uint16_t versionNeeded = 0;
        uint16_t flags = 0;
        uint16_t method = 0;
        uint16_t modificationTime = 0;
        uint16_t modificationDate = 0;
        uint32_t crc32 = 0;
        uint32_t compressedSize = 0;
        uint32_t uncompressedSize = 0;
        uint16_t diskNumberStart = 0;
        uint16_t internalAttributes = 0;
        uint32_t externalAttributes = 0;
        uint32_t localHeaderOffset = 0;
    };

    static constexpr uint16_t kMethodStored = 0;
    static constexpr uint16_t kMethodDeflated = 8;
    static constexpr uint16_t kFlagEncrypted = 0x0001;
    static constexpr uint16_t kFlagUtf8Name = 0x0800;

    FSCompressedSource(String archivePath, String sourceName);
    ~FSCompressedSource() override;

    bool Open() override;
    bool Close() override;
    bool IsOpen() const override { return m_File != nullptr; }
    bool Read(const String& path, FileSource::Bytes& out) override;
    bool Exists(const String& path) const override;
    const String& GetName() const override { return m_SourceName; }
    // The pattern is matched against whole entry names ("*" crosses "/"); only names directly
    // inside the pattern's folder are listed, relative to it.
    int List(const String& pattern, StringList* files, StringList* folders) const override;

    // Lower case, "\" as "/", each "//" as "/" in one pass, and no leading "/".
    static String NormalisePath(const String& path);

private:
    bool ReadDirectory();
    const Entry* Find(const String& path) const;

    String m_ArchivePath;
    String m_SourceName;
    std::unique_ptr<Platform::Fs::ReadOnlyFile> m_File;
    std::map<String, Entry> m_Entries;
};

} // namespace KavellEngine
