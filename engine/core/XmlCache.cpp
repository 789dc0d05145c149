/*
 * Reads XML files through the file manager, brings their bytes to UTF-8, parses them and keeps the
 * trees in a list searched by file name. Get returns a pointer into a tree the cache owns: it
 * survives the list growing, since entries hold their trees by unique_ptr, but not an Unload of
 * that file. LoadDocument touches no entry and gives its tree to the caller.
 */
#include "engine/core/XmlCache.h"

#include <algorithm>

#include "engine/core/FileManager.h"
#include "engine/core/TextConvert.h"

namespace KavellEngine {

XmlCache::XmlCache() = default;
XmlCache::~XmlCache() = default;

const XmlNode* XmlCache::Get(const String& fileName, bool keepWhiteSpace)
{
    // The name alone is the key: a tree already held is returned as it was parsed, whatever
    // keepWhiteSpace says now.
    for (const Entry& entry : m_Entries) {
        if (entry.fileName == fileName) {
            return entry.root.get();
        }
    }
    std::unique_ptr<XmlNode> root = LoadDocument(fileName, keepWhiteSpace);
    if (!root) {
        return nullptr;
    }
    m_Entries.push_back({fileName, std::move(root)});
    return m_Entries.back().root.get();
}

void XmlCache::Unload(const String& fileName)
{
    const auto it = std::find_if(m_Entries.begin(), m_Entries.end(),
                                 [&](const Entry& entry) { return entry.fileName == fileName; });
    if (it != m_Entries.end()) {
        m_Entries.erase(it);
    }
}

std::unique_ptr<XmlNode> XmlCache::LoadDocument(const String& fileName, bool keepWhiteSpace)
{
    FileManager* files = FileManager::Get();
    if (!files) {
        return nullptr;
    }
    const FileSource file = files->GetFile(fileName);
    const uint8_t* bytes = file.GetData();
    const uint32_t size = file.GetSize();
    if (!file.IsFound() || size < 3) {
        return nullptr;
    }
    const bool utf16BigEndian = bytes[0] == 0xFE && bytes[1] == 0xFF;
    const bool utf32BigEndian = size >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0xFE && bytes[3] == 0xFF;
    const bool utf16LittleEndian = bytes[0] == 0xFF && bytes[1] == 0xFE;
    // The UTF-32LE mark FF FE 00 00 begins with the UTF-16LE one, so two more bytes are needed to
    // tell them apart.
    const bool utf32LittleEndian = utf16LittleEndian && size >= 4 && bytes[2] == 0 && bytes[3] == 0;
    if (utf16BigEndian || utf32BigEndian || utf32LittleEndian) {
        return nullptr;
    }

    std::string utf8;
    if (utf16LittleEndian) {
        // The mark is left out and an odd last byte dropped: 7 bytes give (7 - 2) / 2 = 2 units.
        std::u16string wide((size - 2) / 2, u'\0');
        for (size_t i = 0; i < wide.size(); ++i) {
            wide[i] = static_cast<char16_t>(bytes[2 + 2 * i] | (bytes[3 + 2 * i] << 8));
        }
        utf8 = WideToUtf8(wide);
    } else {
        utf8.assign(reinterpret_cast<const char*>(bytes), size);
    }
    auto root = std::make_unique<XmlNode>();
    if (!root->Parse(utf8, keepWhiteSpace)) {
        return nullptr;
    }
    root->SetFileName(fileName);
    return root;
}

} // namespace KavellEngine
