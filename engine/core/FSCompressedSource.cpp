/*
 * Reads files out of a ZIP archive. Open loads the central directory into m_Entries under
 * lower-cased names; Exists, Read and List look names up there, and of these only Read goes back
 * to the archive file. Offsets and sizes taken from the archive are compared with the file's size
 * before data is read, and a failed check makes the call return false.
 */
#include "engine/core/FSCompressedSource.h"

#include <zlib.h>

#include <algorithm>
#include <new>

#include "engine/core/PathUtil.h"
#include "engine/core/TextConvert.h"
#include "platform/fs/FileSystem.h"

namespace KavellEngine {

namespace {

// Signatures as read in little-endian order: this one is stored as the bytes 'P', 'K', 5, 6.
constexpr uint32_t kEndRecordSignature = 0x06054b50;
constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr size_t kEndRecordSize = 22;
constexpr size_t kCentralHeaderSize = 46;
constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kMaxNameLength = 260;
// Deflate cannot expand one input byte to more than 1032 output bytes; a directory that claims
// more is damaged, and believing it would only make a huge allocation.
constexpr uint64_t kMaxDeflateRatio = 1032;

// Reads byte by byte, so neither alignment nor the machine's byte order matters: 0x34 0x12 gives
// 0x1234.
uint16_t Le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Le32(const uint8_t* p)
{
    // Each byte is widened before its shift; as an int, a top byte of 0x80 or more shifted by 24
    // would not fit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Names are 8-bit: UTF-8 when the entry says so or when they are valid UTF-8 (archivers on Linux
// write UTF-8 names without the flag), else one character per byte, as the C runtime widens them
// in the "C" locale. A name ends at its first zero byte.
String WidenName(const uint8_t* bytes, size_t length, bool utf8)
{
    const size_t end = std::find(bytes, bytes + length, uint8_t(0)) - bytes;
    const std::string_view name(reinterpret_cast<const char*>(bytes), end);
    if (utf8 || IsWellFormedUtf8(name)) {
        return Utf8ToWide(name);
    }
    // The bytes are unsigned, so 0xE9 becomes character 0x00E9 with no sign extension.
    std::u16string wide(bytes, bytes + end);
    return String(std::move(wide));
}

// Decompresses a whole entry in one call and succeeds only if the stream ends after exactly
// expectedSize bytes. On failure the output may hold partial data, so Read passes a local buffer.
// expectedSize must be below 0xFFFFFFFF, which Read ensures, so that the size plus one still fits
// avail_out.
bool Inflate(const FileSource::Bytes& input, FileSource::Bytes& output, uint32_t expectedSize)
{
    z_stream stream{};
    // Negative window bits select raw deflate: ZIP entries carry no zlib header or checksum.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        return false;
    }
    // One byte of spare room shows an entry that inflates to more than its directory says.
    output.resize(static_cast<size_t>(expectedSize) + 1);
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = output.data();
    stream.avail_out = static_cast<uInt>(output.size());
    const int result = inflate(&stream, Z_FINISH);
    const uLong produced = stream.total_out;
    inflateEnd(&stream);
    if (result != Z_STREAM_END || produced != expectedSize) {
        return false;
    }
    output.resize(expectedSize);
    return true;
}

} // namespace

FSCompressedSource::FSCompressedSource(String archivePath, String sourceName)
    : m_ArchivePath(std::move(archivePath)), m_SourceName(std::move(sourceName))
{
}

FSCompressedSource::~FSCompressedSource() = default;

// Brings a path to the form of the directory's keys: "\Data\\Images/A.png" becomes
// "data/images/a.png". Leading slashes go, so a path of slashes alone becomes empty.
String FSCompressedSource::NormalisePath(const String& path)
{
    std::u16string slashed(path.ToLower().View());
    std::replace(slashed.begin(), slashed.end(), u'\\', u'/');
    std::u16string single;
    single.reserve(slashed.size());
    for (size_t i = 0; i < slashed.size(); ++i) {
        single += slashed[i];
        if (slashed[i] == u'/' && i + 1 < slashed.size() && slashed[i + 1] == u'/') {
            ++i;
        }
    }
    const size_t first = single.find_first_not_of(u'/');
    return String(first == std::u16string::npos ? std::u16string_view() : std::u16string_view(single).substr(first));
}

bool FSCompressedSource::Open()
{
    m_File = Platform::Fs::ReadOnlyFile::Open(Platform::Fs::ResolvePath(m_ArchivePath.ToUtf8()));
    if (!m_File) {
        return false;
    }
    // A directory that fails partway has already added entries, so they are cleared together with
    // the file.
    if (!ReadDirectory()) {
        m_File.reset();
        m_Entries.clear();
        return false;
    }
    return true;
}

// The end record must be the last 22 bytes (an archive comment is not supported), on one disk.
// The central directory lies between its recorded offset and the end record.
bool FSCompressedSource::ReadDirectory()
{
    const uint64_t fileSize = m_File->Size();
    // Must precede the subtraction below, which would wrap around for a shorter file. A file of
    // 1000 bytes puts the directory's end at 978.
    if (fileSize < kEndRecordSize) {
        return false;
    }
    const uint64_t directoryEnd = fileSize - kEndRecordSize;
    uint8_t end[kEndRecordSize];
    if (!m_File->ReadAt(directoryEnd, end, sizeof end)) {
        return false;
    }
    const uint16_t totalEntries = Le16(end + 10);
    if (Le32(end) != kEndRecordSignature || Le16(end + 6) != 0 || Le16(end + 8) != totalEntries ||
        Le16(end + 20) != 0) {
        return false;
    }
    uint64_t position = Le32(end + 16);
    // From here on position never exceeds directoryEnd: each step checks the remaining room before
    // it advances, which keeps the unsigned differences in the loop from wrapping.
    if (position > directoryEnd) {
        return false;
    }

    for (uint32_t i = 0; i < totalEntries; ++i) {
        uint8_t header[kCentralHeaderSize];
        if (directoryEnd - position < sizeof header || !m_File->ReadAt(position, header, sizeof header)) {
            return false;
        }
        position += sizeof header;
        const uint16_t nameLength = Le16(header + 28);
        // The extra field and the entry comment follow the name; they are passed over unread.
        const uint64_t skipped = uint64_t(Le16(header + 30)) + Le16(header + 32);
        uint8_t name[kMaxNameLength];
        // The length limit protects the fixed name buffer: 259 bytes is the longest name accepted,
        // and a longer one rejects the whole archive.
        if (nameLength >= kMaxNameLength || directoryEnd - position < nameLength ||
            !m_File->ReadAt(position, name, nameLength)) {
            return false;
        }
        position += nameLength;
        if (directoryEnd - position < skipped) {
            return false;
        }
        position += skipped;

        Entry entry;
        entry.versionMadeBy = Le16(header + 4);
        entry.versionNeeded = Le16(header + 6);
        entry.flags = Le16(header + 8);
        entry.method = Le16(header + 10);
        entry.modificationTime = Le16(header + 12);
        entry.modificationDate = Le16(header + 14);
        entry.crc32 = Le32(header + 16);
        entry.compressedSize = Le32(header + 20);
        entry.uncompressedSize = Le32(header + 24);
        entry.diskNumberStart = Le16(header + 34);
        entry.internalAttributes = Le16(header + 36);
        entry.externalAttributes = Le32(header + 38);
        entry.localHeaderOffset = Le32(header + 42);
        // A later entry of the same name replaces the earlier one.
        m_Entries[WidenName(name, nameLength, entry.flags & kFlagUtf8Name).ToLower()] = entry;
    }
    return true;
}

// Releases only the file. The entries stay, so Exists and List still answer afterwards, while Read
// fails for want of m_File. Closing twice returns false.
bool FSCompressedSource::Close()
{
    if (!m_File) {
        return false;
    }
    m_File.reset();
    return true;
}

// The result points into m_Entries and is valid only while the entry stays there; null means the
// name is not in the archive.
const FSCompressedSource::Entry* FSCompressedSource::Find(const String& path) const
{
    const auto it = m_Entries.find(NormalisePath(path));
    return it == m_Entries.end() ? nullptr : &it->second;
}

bool FSCompressedSource::Exists(const String& path) const
{
    return Find(path) != nullptr;
}

// Returns an entry's full contents. The data is built in a local buffer and moved to out at the
// very end, so out is unchanged on failure.
bool FSCompressedSource::Read(const String& path, FileSource::Bytes& out)
{
    const Entry* entry = Find(path);
    // Encrypted entries and methods other than stored and deflated are refused. A size of
    // 0xFFFFFFFF is the ZIP64 marker for a size kept elsewhere, and would also overflow the spare
    // byte in Inflate.
    if (!entry || !m_File || (entry->flags & kFlagEncrypted) ||
        (entry->method != kMethodStored && entry->method != kMethodDeflated) ||
        entry->uncompressedSize == 0xFFFFFFFFu) {
        return false;
    }
    const uint64_t fileSize = m_File->Size();
    uint8_t local[kLocalHeaderSize];
    const uint64_t headerOffset = entry->localHeaderOffset;
    if (headerOffset > fileSize || fileSize - headerOffset < sizeof local ||
        !m_File->ReadAt(headerOffset, local, sizeof local) || Le32(local) != kLocalHeaderSignature) {
        return false;
    }
    // The data follows the local header's own name and extra field, which may differ from the
    // central ones.
    const uint64_t dataOffset = headerOffset + sizeof local + Le16(local + 26) + Le16(local + 28);
    // The local header's lengths can point past the end of the file; without this test the
    // subtraction for available would wrap to a huge number.
    if (dataOffset > fileSize) {
        return false;
    }
    const uint64_t available = fileSize - dataOffset;

    // Buffer sizes come from the archive, so an allocation too large for memory counts as a failed
    // read.
    try {
        if (entry->method == kMethodStored) {
            if (available < entry->uncompressedSize) {
                return false;
            }
            FileSource::Bytes bytes(entry->uncompressedSize);
            if (!m_File->ReadAt(dataOffset, bytes.data(), bytes.size())) {
                return false;
            }
            out = std::move(bytes);
            return true;
        }
        // Calculated in 64 bits, as the product can exceed 32. An entry of 10 compressed bytes may
        // claim at most 10 * 1032 + 1032 = 11352 bytes.
        if (available < entry->compressedSize ||
            entry->uncompressedSize > uint64_t(entry->compressedSize) * kMaxDeflateRatio + kMaxDeflateRatio) {
            return false;
        }
        FileSource::Bytes input(entry->compressedSize);
        FileSource::Bytes bytes;
        if (!m_File->ReadAt(dataOffset, input.data(), input.size()) ||
            !Inflate(input, bytes, entry->uncompressedSize)) {
            return false;
        }
        out = std::move(bytes);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

int FSCompressedSource::List(const String& pattern, StringList* files, StringList* folders) const
{
    const String normalised = NormalisePath(pattern);
    const size_t lastSlash = normalised.ReverseFind(u'/');
    const size_t skip = lastSlash == String::npos ? 0 : lastSlash + 1;

    int count = 0;
    for (const auto& [key, entry] : m_Entries) {
        // Folders are the entries whose stored name ends with a slash; a folder known only from
        // the paths of its files is not listed.
        const bool isFolder = EndsWith(key.View(), u"/");
        StringList* list = isFolder ? folders : files;
        if (!list) {
            continue;
        }
        const String name = isFolder ? key.Left(key.Length() - 1) : key;
        if (!WildcardMatch(name.View(), normalised.View(), false)) {
            continue;
        }
        const String remainder = skip <= name.Length() ? name.Mid(skip) : String();
        const size_t slash = remainder.Find(u'/');
        if (slash != String::npos && slash > 0) {
            continue; // inside a deeper folder
        }
        // Names already in the list are neither added nor counted, including those the caller put
        // there before the call.
        if (std::find(list->begin(), list->end(), remainder) == list->end()) {
            list->push_back(remainder);
            ++count;
        }
    }
    return count;
}

} // namespace KavellEngine
