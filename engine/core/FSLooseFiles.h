#pragma once

#include "engine/core/FileManager.h"

namespace KavellEngine {

// The files of a folder on disk. A path is the base folder followed by the relative path as
// text, so "..\" reaches the folder above; "\" is a separator, and a name that does not exist
// as spelled is matched ignoring case, as the data expects.
class FSLooseFiles final : public FileManager::IFSSource {
public:
    // The base folder ends in a separator ("input\").
    FSLooseFiles(String baseFolder, String sourceName)
        : m_BaseFolder(std::move(baseFolder)), m_SourceName(std::move(sourceName)) {}

    bool Open() override { return true; }
    bool Close() override { return true; }
    bool IsOpen() const override { return true; }
    bool Read(const String& path, FileSource::Bytes& out) override;
    bool Exists(const String& path) const override;
    const String& GetName() const override { return m_SourceName; }
    // The pattern is a folder and a file pattern ("fonts\*.ttf"); one that ends in a separator
    // lists the whole folder. Names come back lower-cased, without duplicates.
    int List(const String& pattern, StringList* files, StringList* folders) const override;

private:
    std::string ResolvedPath(const String& path) const;

    String m_BaseFolder;
    String m_SourceName;
};

} // namespace KavellEngine
