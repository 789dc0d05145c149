#pragma once

#include <memory>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/core/XmlNode.h"

namespace KavellEngine {

// Parsed data files, kept by the exact file name under which they were first asked for, so that
// files read by several readers or on every visit are parsed once. The cache owns its trees.
class XmlCache : public Singleton<XmlCache> {
public:
    // XmlCache::Get() is the cache itself; Get(fileName) a document in it.
    using Singleton<XmlCache>::Get;

    XmlCache();
    ~XmlCache();

    // The cached tree, else the file loaded through the file manager and kept; null when it is
    // missing or does not parse (nothing is remembered of a failure).
    const XmlNode* Get(const String& fileName, bool keepWhiteSpace = false);
    // Drops the tree, so that the next Get reads the file again.
    void Unload(const String& fileName);

    // Reads the file through the file manager: UTF-8 (with or without its mark) or UTF-16LE
    // after FF FE. Other byte-order marks and files under 3 bytes are refused.
    static std::unique_ptr<XmlNode> LoadDocument(const String& fileName, bool keepWhiteSpace);

private:
    struct Entry {
        String fileName;
        std::unique_ptr<XmlNode> root;
    };
    std::vector<Entry> m_Entries;
};

} // namespace KavellEngine
