/*
 * Saves XML trees as files in the user's folders and loads them again. On saving, the tree becomes
 * UTF-16LE text with a byte-order mark, is enciphered if asked, gets a CRC-32 of the enciphered
 * bytes in front, and replaces the old file. Loading checks that CRC before it deciphers, and
 * otherwise accepts a file only if it looks like plain text. Every file access goes through
 * FilePath, which refuses unsuitable names and finds the folder.
 */
#include "engine/core/SaveStore.h"

#include <zlib.h>

#include "engine/core/Format.h"
#include "engine/core/Logger.h"
#include "engine/core/PathUtil.h"
#include "engine/core/StringUtil.h"
#include "engine/core/TextConvert.h"
#include "engine/core/UserFolders.h"
#include "platform/fs/FileSystem.h"

namespace KavellEngine {

namespace {

constexpr uint8_t kUtf16Mark[2] = {0xFF, 0xFE};

uint32_t Crc32(const uint8_t* data, uint32_t size)
{
    // The inner call returns zlib's starting value for a checksum.
    return static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), data, size));
}

uint32_t Le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

bool IsXmlSpace(uint32_t ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

// A plain document begins, after its byte-order mark and any white space, with "<". An
// enciphered file that failed its check is never parsed as text.
bool LooksLikePlainText(const uint8_t* data, uint32_t size)
{
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        uint32_t i = 2;
        // Steps by whole 16-bit units, whose high byte must be 0 for white space. FF FE 20 00 3C
        // 00 skips one space and finds "<" at offset 4.
        while (i + 1 < size && data[i + 1] == 0 && IsXmlSpace(data[i])) {
            i += 2;
        }
        return i + 1 < size && data[i] == '<' && data[i + 1] == 0;
    }
    // Without a UTF-16 mark the text is read as single bytes, after a UTF-8 mark if there is one.
    uint32_t i = size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF ? 3 : 0;
    while (i < size && IsXmlSpace(data[i])) {
        ++i;
    }
    return i < size && data[i] == '<';
}

} // namespace

SaveStore::SaveStore(const String& title)
{
    // A title that gives no key does not stop the store: plain files still work, while enciphered
    // saves fail and enciphered files are not read.
    m_HasKey = BuildSaveKey(title, m_Key);
}

SaveStore::~SaveStore() = default;

bool SaveStore::IsAcceptedName(const String& name)
{
    // The empty test must come first, as name[0] needs a character. A leading dot is refused as
    // well as paths that lead out of the folder.
    return !name.IsEmpty() && name[0] != u'.' && IsContainedRelativePath(name.View());
}

bool SaveStore::GetSavedGamesFolder(bool create)
{
    // Only a folder that was found is remembered. After an empty answer the next call asks again,
    // so a write with create set can still succeed after a read that found none.
    if (m_SavedGamesFolder.IsEmpty()) {
        m_SavedGamesFolder = KavellEngine::GetSavedGamesFolder(create);
    }
    return !m_SavedGamesFolder.IsEmpty();
}

bool SaveStore::GetLocalDataFolder(bool create)
{
    if (m_LocalDataFolder.IsEmpty()) {
        m_LocalDataFolder = KavellEngine::GetLocalDataFolder(create);
    }
    return !m_LocalDataFolder.IsEmpty();
}

std::optional<std::string> SaveStore::FilePath(const String& fileName, SaveFolder folder, bool create)
{
    // The name is checked before the folder is looked up, so a refused name never causes a folder
    // to be created.
    if (!IsAcceptedName(fileName)) {
        return std::nullopt;
    }
    const bool known = folder == SaveFolder::SavedGames ? GetSavedGamesFolder(create) : GetLocalDataFolder(create);
    if (!known) {
        return std::nullopt;
    }
    const String& base = folder == SaveFolder::SavedGames ? m_SavedGamesFolder : m_LocalDataFolder;
    // No separator is put in between, so the folder's text has to end with one.
    return (base + fileName).ToUtf8();
}

bool SaveStore::ReadFile(const String& fileName, SaveFolder folder, Stream_Base& out)
{
    const std::optional<std::string> path = FilePath(fileName, folder, false);
    if (!path) {
        return false;
    }
    const std::optional<std::vector<uint8_t>> bytes = Platform::Fs::ReadWholeFile(*path);
    // Stream sizes are 32-bit; a larger file is refused here, since the cast below would cut its
    // length.
    if (!bytes || bytes->size() > UINT32_MAX) {
        return false;
    }
    return out.Write(static_cast<uint32_t>(bytes->size()), bytes->data());
}

bool SaveStore::WriteFile(const String& fileName, SaveFolder folder, const Stream_Base& stream)
{
    const std::optional<std::string> path = FilePath(fileName, folder, true);
    if (!path) {
        KAVELL_LOG(kLogError | kLogFs, u"The file %s is not saved: its name is refused or the user's folder is unknown", fileName);
        return false;
    }
    // Writes from the stream's position to its end, so callers must wind the stream back first;
    // right after filling it, nothing would be left to write.
    const uint8_t* data = stream.GetData() + stream.GetPosition();
    const size_t size = stream.GetSize() - stream.GetPosition();
    if (Platform::Fs::ReplaceFileAtomically(*path, data, size, ".sxs")) {
        return true;
    }
    // The name may hold subfolders that do not exist yet.
    if (CreateFolders(Utf8ToWide(*path)) && Platform::Fs::ReplaceFileAtomically(*path, data, size, ".sxs")) {
        return true;
    }
    KAVELL_LOG(kLogError | kLogFs, u"The file %S could not be written (is the disk full or the folder read-only?); the old one is kept",
               path->c_str());
    return false;
}

void SaveStore::Delete(const String& fileName, SaveFolder folder)
{
    if (const std::optional<std::string> path = FilePath(fileName, folder, false)) {
        Platform::Fs::RemoveFile(*path);
    }
}

bool SaveStore::Exists(const String& fileName, SaveFolder folder)
{
    const std::optional<std::string> path = FilePath(fileName, folder, false);
    // Anything at that path counts, a folder included, so KeepAside does not choose a name that a
    // folder already holds.
    return path && Platform::Fs::Kind(*path) != Platform::Fs::PathKind::Missing;
}

String SaveStore::KeepAside(const String& fileName, SaveFolder folder)
{
    constexpr int kMaxAsideNames = 1000;
    const std::optional<std::string> path = FilePath(fileName, folder, false);
    // An empty result can mean a refused name, no such file, a failed rename or no free name; the
    // caller cannot tell these apart.
    if (!path || !Exists(fileName, folder)) {
        return String();
    }
    for (int attempt = 1; attempt <= kMaxAsideNames; ++attempt) {
        // Tries name.bad, then name.bad2, name.bad3 and so on up to name.bad1000, so files set
        // aside earlier are kept.
        const String asideName = attempt == 1 ? fileName + u".bad" : fileName + Format(u".bad%d", attempt);
        if (Exists(asideName, folder)) {
            continue;
        }
        const std::optional<std::string> asidePath = FilePath(asideName, folder, false);
        // A failed rename ends the search; no further names are tried.
        return asidePath && Platform::Fs::RenamePath(*path, *asidePath) ? asideName : String();
    }
    return String();
}

bool SaveStore::SaveXml(const XmlNode& root, const String& fileName, SaveFolder folder, bool encipher)
{
    String text;
    root.ToString(text);
    Stream_Base plain;
    plain.Write(sizeof kUtf16Mark, kUtf16Mark);
    std::string units;
    units.reserve(text.Length() * 2);
    for (const char16_t unit : text.View()) {
        // The low byte goes first, to match the FF FE mark, whatever the machine's own byte order:
        // U+0416 becomes 16 04.
        units += static_cast<char>(unit & 0xFF);
        units += static_cast<char>(unit >> 8);
    }
    if (!plain.Write(static_cast<uint32_t>(units.size()), units.data())) {
        return false;
    }
    plain.Seek(0, Stream_Base::Begin);
    if (!encipher) {
        return WriteFile(fileName, folder, plain);
    }

    // Without a key, or when enciphering fails, nothing is written and the file on disk stays as
    // it was.
    if (!m_HasKey || !plain.Encipher(m_Key)) {
        return false;
    }
    // Taken over the enciphered bytes, so that loading can detect damage before it deciphers
    // anything.
    const uint32_t crc = Crc32(plain.GetData(), plain.GetSize());
    // Lowest byte first, as Le32 reads it back: 0x12345678 is stored as 78 56 34 12.
    const uint8_t crcBytes[4] = {static_cast<uint8_t>(crc), static_cast<uint8_t>(crc >> 8),
                                 static_cast<uint8_t>(crc >> 16), static_cast<uint8_t>(crc >> 24)};
    Stream_Base file;
    file.Write(sizeof crcBytes, crcBytes);
    plain.Seek(0, Stream_Base::Begin);
    if (!file.Append(plain)) {
        return false;
    }
    // WriteFile starts at the position, which now has to be the CRC at the front.
    file.Seek(0, Stream_Base::Begin);
    return WriteFile(fileName, folder, file);
}

std::unique_ptr<XmlNode> SaveStore::LoadXml(const String& fileName, SaveFolder folder)
{
    Stream_Base file;
    if (!ReadFile(fileName, folder, file)) {
        return nullptr;
    }
    return ParseStored(file);
}

std::unique_ptr<XmlNode> SaveStore::ParseStored(const Stream_Base& file) const
{
    const uint8_t* data = file.GetData();
    const uint32_t size = file.GetSize();
    // Four bytes would be a CRC with no body; the test also keeps size - 4 from wrapping below
    // zero.
    if (size <= 4) {
        return nullptr;
    }
    if (m_HasKey && Le32(data) == Crc32(data + 4, size - 4)) {
        Stream_Base body;
        body.Write(size - 4, data + 4);
        if (body.Decipher(m_Key)) {
            // If the deciphered text does not parse, the raw bytes still go through the plain-text
            // test below.
            if (std::unique_ptr<XmlNode> root = ParseText(body)) {
                return root;
            }
        }
    }
    if (!LooksLikePlainText(data, size)) {
        return nullptr;
    }
    // A copy is needed because ParseText appends to its stream, while the file passed in is const.
    Stream_Base plain;
    plain.Write(size, data);
    return ParseText(plain);
}

std::unique_ptr<XmlNode> SaveStore::ParseText(Stream_Base& stream)
{
    // Two zero bytes end the text in either encoding: one whole unit in UTF-16, or a terminator in
    // UTF-8.
    const uint8_t zeros[2] = {};
    stream.Seek(0, Stream_Base::End);
    if (!stream.Write(sizeof zeros, zeros)) {
        return nullptr;
    }
    stream.Seek(0, Stream_Base::Begin);
    // Fetched after the write so that pointer and size cover the added zeros.
    const uint8_t* data = stream.GetData();
    const uint32_t size = stream.GetSize();

    std::string utf8;
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        std::u16string wide;
        // Starts behind the mark and stops at the first zero unit, so whatever follows it is
        // ignored. The i + 1 test leaves out a lone last byte.
        for (uint32_t i = 2; i + 1 < size; i += 2) {
            const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
            if (unit == 0) {
                break;
            }
            wide += unit;
        }
        utf8 = WideToUtf8(wide);
    } else {
        const auto* text = reinterpret_cast<const char*>(data);
        utf8.assign(text, std::find(text, text + size, '\0'));
    }
    auto root = std::make_unique<XmlNode>();
    // Both encodings arrive here as UTF-8; a tree that fails to parse is dropped whole, so callers
    // never get a partial one.
    if (!root->Parse(utf8, false)) {
        return nullptr;
    }
    return root;
}

} // namespace KavellEngine
