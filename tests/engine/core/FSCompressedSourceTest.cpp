/*
 * Tests the archive source against two kinds of input: fixture archives, and archives that
 * BuildZip assembles byte by byte in memory. The fixture class writes such bytes to a temporary
 * file and opens them, and its Read helper turns a failed read into an empty optional. Overrides
 * in ZipEntry and ZipEnd let a single header field lie while the rest stays truthful, so each
 * damaged case has one cause. The tests separate damage that stops the whole archive from opening
 * from damage that only makes one entry's read fail.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>

#include "engine/core/FSCompressedSource.h"
#include "engine/core/TextConvert.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Utf8.h"

using namespace KavellEngine;
using KavellTest::TempFolder;
using KavellTest::Utf8;
using KavellTest::Utf8List;

namespace {

// Negative window bits make zlib write a bare deflate stream without its own header and checksum,
// which is the form a zip entry holds.
std::string RawDeflate(const std::string& data)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The bound depends on the stream's settings, so it is asked for after deflateInit2. With that
    // much room a single Z_FINISH call reaches Z_STREAM_END, and the string is cut to total_out
    // afterwards.
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// One entry of an archive made by the test. The optional fields replace what the headers would
// truthfully say, to make damaged archives.
struct ZipEntry {
    std::string name = {};
    std::string data = {};
    uint16_t method = 8; // the builder deflates method 8; every other method stores the bytes
    uint16_t flags = 0;
    std::optional<std::string> payload = std::nullopt; // the bytes written, in place of the encoded data
    // Goes into both the local header and the directory, as do uncompressedSize, flags and method,
    // so the two always agree.
    std::optional<uint32_t> compressedSize = std::nullopt;
    std::optional<uint32_t> uncompressedSize = std::nullopt;
    // Changes only the directory's pointer; the local header stays where it was written.
    std::optional<uint32_t> localOffset = std::nullopt;
    // Only the directory's length field changes. The name itself is still written whole, so a
    // larger value makes the name run into the bytes behind it.
    std::optional<uint16_t> centralNameLength = std::nullopt;
    std::optional<uint16_t> centralExtraLength = std::nullopt;
    // Unset means 4, the number of extra bytes the builder really writes.
    std::optional<uint16_t> localExtraLength = std::nullopt;
    uint32_t localSignature = 0x04034b50;
};

// Overrides for the record that closes the archive. Unset optional fields are worked out from the
// entries, the directory's position and the comment.
struct ZipEnd {
    std::string comment = {};
    std::optional<uint16_t> commentLength = std::nullopt;
    uint16_t directoryDisk = 0;
    // Falls back to the total after its own override, so setting totalEntries alone keeps both
    // counts equal.
    std::optional<uint16_t> entriesOnDisk = std::nullopt;
    std::optional<uint16_t> totalEntries = std::nullopt;
    std::optional<uint32_t> directoryOffset = std::nullopt;
};

// Zip numbers are little-endian, so the low byte goes first. Bits above the sixteenth are dropped.
void Put16(std::string& out, uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// Low half first: 0x04034b50 comes out as the bytes 50 4B 03 04, which begin with "PK".
void Put32(std::string& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Builds two strings side by side: local headers with their data go into the archive, the matching
// directory records into a second string. The directory is appended after the last entry and the
// end record follows it.
std::string BuildZip(const std::vector<ZipEntry>& entries, const ZipEnd& end = {})
{
    std::string archive;
    std::string directory;
    for (const ZipEntry& entry : entries) {
        const std::string payload = entry.payload ? *entry.payload : entry.method == 8 ? RawDeflate(entry.data) : entry.data;
        // Taken over the plain data even when payload replaces the stored bytes, so the checksum
        // still describes the intended contents.
        const uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()),
                                                         static_cast<uInt>(entry.data.size())));
        const uint32_t compressed = entry.compressedSize.value_or(static_cast<uint32_t>(payload.size()));
        const uint32_t uncompressed = entry.uncompressedSize.value_or(static_cast<uint32_t>(entry.data.size()));
        // Must be taken before the local header is appended, because the size at this moment is
        // the position where that header starts.
        const uint32_t offset = entry.localOffset.value_or(static_cast<uint32_t>(archive.size()));

        Put32(archive, entry.localSignature);
        Put16(archive, 20);
        Put16(archive, entry.flags);
        Put16(archive, entry.method);
        Put32(archive, 0); // time and date
        Put32(archive, crc);
        Put32(archive, compressed);
        Put32(archive, uncompressed);
        Put16(archive, static_cast<uint32_t>(entry.name.size()));
        // The directory says 0 extra bytes while this header says 4, so a reader that finds the
        // data with the directory's length would start four bytes early.
        Put16(archive, entry.localExtraLength.value_or(4));
        archive += entry.name;
        archive += std::string(4, 'L'); // the local extra field, longer than the central one
        archive += payload;

        Put32(directory, 0x02014b50);
        Put16(directory, 20);
        Put16(directory, 20);
        Put16(directory, entry.flags);
        Put16(directory, entry.method);
        Put32(directory, 0);
        Put32(directory, crc);
        Put32(directory, compressed);
        Put32(directory, uncompressed);
        Put16(directory, entry.centralNameLength.value_or(static_cast<uint16_t>(entry.name.size())));
        // No extra bytes follow the name here, so any value above 0 claims bytes that belong to
        // the next record.
        Put16(directory, entry.centralExtraLength.value_or(0));
        Put16(directory, 0); // comment
        Put16(directory, 0); // disk
        Put16(directory, 0);
        Put32(directory, 0);
        Put32(directory, offset);
        directory += entry.name;
    }
    // Measured before the directory is appended, since the end record has to point at the
    // directory's first byte.
    const uint32_t directoryOffset = end.directoryOffset.value_or(static_cast<uint32_t>(archive.size()));
    const uint16_t total = end.totalEntries.value_or(static_cast<uint16_t>(entries.size()));
    archive += directory;
    // The end record is 22 bytes long without a comment; the damaged cases below count on that
    // length.
    Put32(archive, 0x06054b50);
    Put16(archive, 0);
    Put16(archive, end.directoryDisk);
    Put16(archive, end.entriesOnDisk.value_or(total));
    Put16(archive, total);
    Put32(archive, static_cast<uint32_t>(directory.size()));
    Put32(archive, directoryOffset);
    Put16(archive, end.commentLength.value_or(static_cast<uint16_t>(end.comment.size())));
    archive += end.comment;
    return archive;
}

class FSCompressedSourceTest : public ::testing::Test {
protected:
    // Opens the bytes as an archive.
    std::unique_ptr<FSCompressedSource> Open(const std::string& bytes)
    {
        // Each call gets its own file name, so an archive opened earlier in the same test is not
        // overwritten.
        const std::string name = "archive" + std::to_string(m_Count++) + ".dat";
        m_Temp.Write(name, bytes);
        auto source = std::make_unique<FSCompressedSource>(Utf8ToWide(m_Temp.Slash() + name), String(u"System"));
        return source->Open() ? std::move(source) : nullptr;
    }
    static std::optional<std::string> Read(FSCompressedSource& source, const char16_t* path)
    {
        // Starts with one byte in the buffer so that a read which appends, or leaves the buffer
        // alone for an empty entry, would show up as "x".
        FileSource::Bytes bytes{'x'};
        if (!source.Read(String(path), bytes)) {
            return std::nullopt;
        }
        return std::string(bytes.begin(), bytes.end());
    }

    TempFolder m_Temp;
    int m_Count = 0;
};

const std::string kText = "The quick brown fox jumps over the lazy dog. The quick brown fox jumps again.";

} // namespace

TEST_F(FSCompressedSourceTest, InfoZipArchiveServesStoredDeflatedAndFolderEntries)
{
    FSCompressedSource source(Utf8ToWide(std::string(KAVELL_TEST_FIXTURES) + "/files/DATA.DAT"), String(u"System"));
    ASSERT_TRUE(source.Open()); // the archive's own name is matched ignoring case too
    EXPECT_TRUE(source.IsOpen());
    EXPECT_EQ(source.GetName(), u"System");
    const std::optional<std::string> script = Read(source, u"Script\\Intro.lua");
    ASSERT_TRUE(script);
    // The length and the last line together show that the whole entry was unpacked, not just its
    // beginning.
    EXPECT_EQ(script->size(), 4830u);
    EXPECT_TRUE(EndsWith(Utf8ToWide(*script), u"print(\"hello 59\")\n"));
    EXPECT_EQ(Read(source, u"docs/readme.txt"), "read me\n");
    EXPECT_EQ(Read(source, u"EMPTY.TXT"), "");
    EXPECT_EQ(Read(source, u"docs/"), ""); // a folder entry reads as an empty file
    EXPECT_TRUE(source.Exists(String(u"DOCS\\")));
    // The final slash is part of a folder entry's name, so the name without it matches nothing.
    EXPECT_FALSE(source.Exists(String(u"docs")));
    EXPECT_FALSE(Read(source, u"missing.txt"));

    StringList files;
    StringList folders;
    // The result counts both lists: three files and two folders. Names come back in lower case.
    EXPECT_EQ(source.List(String(u"*"), &files, &folders), 5);
    EXPECT_EQ(Utf8(files), Utf8List({"empty.txt", "shared.txt", "stored.txt"}));
    EXPECT_EQ(Utf8(folders), Utf8List({"docs", "script"}));
    StringList inScript;
    EXPECT_EQ(source.List(String(u"SCRIPT\\*.lua"), &inScript, nullptr), 1);
    EXPECT_EQ(Utf8(inScript), Utf8List({"intro.lua"}));
    // One list takes both kinds, so a match of either kind would be seen.
    StringList folderOnly;
    // A pattern ending in "/" names a folder entry; it is not widened to the folder's contents.
    EXPECT_EQ(source.List(String(u"docs/"), &folderOnly, &folderOnly), 0);

    EXPECT_TRUE(source.Close());
    EXPECT_FALSE(source.Close());
    EXPECT_FALSE(source.IsOpen());
    EXPECT_TRUE(source.Exists(String(u"docs/readme.txt"))); // the directory is kept
    // Exists needs only the kept directory, but reading needs the open archive file.
    EXPECT_FALSE(Read(source, u"docs/readme.txt"));
}

// Info-ZIP on Linux stores a UTF-8 name as it stands, without the UTF-8 flag. A name that is
// valid UTF-8 is read as such; one that is not (a Latin-1 byte) still widens byte by byte.
TEST_F(FSCompressedSourceTest, UnflaggedNamesThatAreValidUtf8AreReadAsUtf8)
{
    FSCompressedSource source(Utf8ToWide(std::string(KAVELL_TEST_FIXTURES) + "/files/utf8-names.dat"), String(u"System"));
    ASSERT_TRUE(source.Open());
    EXPECT_EQ(Read(source, u"Gr\u00fc\u00dfe.txt"), "utf-8 name\n");
    EXPECT_EQ(Read(source, u"caf\u00e9.txt"), "latin-1 name\n");
    StringList files;
    EXPECT_EQ(source.List(String(u"*"), &files, nullptr), 2);
    EXPECT_EQ(Utf8(files), Utf8List({"caf\u00e9.txt", "gr\u00fc\u00dfe.txt"}));
}

// The expected keys fix the order of the steps. Backslashes become slashes before pairs collapse,
// or "a\/b" would keep both separators. Pairs collapse before one leading slash is dropped:
// "//a//b" becomes "/a/b" and then "a/b". Letters are lowered as well.
TEST_F(FSCompressedSourceTest, PathsAreNormalisedBeforeTheLookup)
{
    struct Case { const char16_t* asked; const char16_t* key; };
    const Case cases[] = {
        {u"Script\\X.lua", u"script/x.lua"},
        {u"\\script\\x.lua", u"script/x.lua"},
        {u"//a//b", u"a/b"},
        {u"a///b", u"a//b"}, // one pass: three become two
        {u"a\\/b", u"a/b"},
        {u"/", u""},
        {u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FSCompressedSource::NormalisePath(String(c.asked)), c.key) << String(c.asked).ToUtf8();
    }
}

TEST_F(FSCompressedSourceTest, CraftedArchivesThatOpen)
{
    const auto source = Open(BuildZip({
        {.name = "Levels/Scene.xml", .data = "first"},
        {.name = "levels/scene.xml", .data = kText}, // the same name again: the later one is served
        {.name = "plain.txt", .data = kText, .method = 0},
        {.name = "bzip.bin", .data = "BZh", .method = 12},
        {.name = "secret.txt", .data = kText, .method = 0, .flags = 1},
        {.name = "levels/", .data = "", .method = 0},
        {.name = "levels/deeper/", .data = "", .method = 0},
        {.name = "levels/deeper/more.xml", .data = "<x/>", .method = 0},
        {.name = std::string("caf\xC3\xA9.txt"), .data = "utf8", .method = 0, .flags = 0x800},
        {.name = std::string("old\xE9.txt"), .data = "latin", .method = 0},
    }));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(Read(*source, u"LEVELS\\SCENE.XML"), kText);
    EXPECT_EQ(Read(*source, u"plain.txt"), kText);
    EXPECT_EQ(Read(*source, u"levels/"), "");
    // This name carries flag 0x800, which marks it as UTF-8. The next one has no flag and its lone
    // E9 byte is not valid UTF-8, so it widens to the character with that code.
    EXPECT_EQ(Read(*source, u"caf\u00e9.txt"), "utf8");
    EXPECT_EQ(Read(*source, u"old\u00e9.txt"), "latin");

    // An unknown method and an encrypted entry are listed and exist, but are not read.
    EXPECT_TRUE(source->Exists(String(u"bzip.bin")));
    EXPECT_FALSE(Read(*source, u"bzip.bin"));
    EXPECT_TRUE(source->Exists(String(u"secret.txt")));
    EXPECT_FALSE(Read(*source, u"secret.txt"));

    StringList files;
    StringList folders;
    // The two entries for the scene differ only in case and count once. The "levels/" entry itself
    // is not part of its own listing.
    EXPECT_EQ(source->List(String(u"levels\\*"), &files, &folders), 2);
    EXPECT_EQ(Utf8(files), Utf8List({"scene.xml"}));
    EXPECT_EQ(Utf8(folders), Utf8List({"deeper"})); // the deeper folder's own file is not listed
}

// With no entries the archive is just the 22-byte end record, which is valid and not the same as
// an empty file.
TEST_F(FSCompressedSourceTest, EmptyArchiveOpens)
{
    const auto source = Open(BuildZip({}));
    ASSERT_NE(source, nullptr);
    StringList files;
    EXPECT_EQ(source->List(String(u"*"), &files, nullptr), 0);
    EXPECT_FALSE(Read(*source, u"anything"));
}

TEST_F(FSCompressedSourceTest, DamagedArchivesDoNotOpen)
{
    const ZipEntry one{.name = "a.txt", .data = kText};
    // Ends in a bare 22-byte end record, so its last 21 bytes are one too few, and an offset of
    // size minus 10 lands inside that record.
    const std::string good = BuildZip({one});
    struct Case { const char* what; std::string bytes; };
    // Each row must make Open fail as a whole. A correct archive comment is refused too, so the
    // end record has to be the last thing in the file. With a total of 2, the second directory
    // record would have to start where the end record already stands.
    const Case cases[] = {
        {"empty file", ""},
        {"shorter than the end record", good.substr(good.size() - 21)},
        {"cut short", good.substr(0, good.size() - 1)},
        {"an archive comment", BuildZip({one}, {.comment = "made by hand"})},
        {"a comment length without the comment", BuildZip({one}, {.commentLength = 4})},
        {"directory on another disk", BuildZip({one}, {.directoryDisk = 1})},
        {"entries spread over disks", BuildZip({one}, {.entriesOnDisk = 0, .totalEntries = 1})},
        {"more entries than the directory holds", BuildZip({one}, {.totalEntries = 2})},
        {"directory offset past the end", BuildZip({one}, {.directoryOffset = 0xFFFFFF00u})},
        {"directory offset inside the end record", BuildZip({one}, {.directoryOffset = static_cast<uint32_t>(good.size() - 10)})},
        {"name of 260 bytes", BuildZip({{.name = std::string(260, 'n'), .data = "x"}})},
        {"name length past the end", BuildZip({{.name = "a.txt", .data = "x", .centralNameLength = 4000}})},
        {"extra field past the end", BuildZip({{.name = "a.txt", .data = "x", .centralExtraLength = 0xFFFF}})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Open(c.bytes), nullptr) << c.what;
    }
    // The undamaged archive opens, so the failures above come from the changed fields and not from
    // the builder. The 259-byte name is the longest accepted, one less than the refused 260.
    EXPECT_NE(Open(good), nullptr);
    EXPECT_NE(Open(BuildZip({{.name = std::string(259, 'n'), .data = "x"}})), nullptr);
    FSCompressedSource missing(Utf8ToWide(m_Temp.Slash() + "none.dat"), String(u"System"));
    EXPECT_FALSE(missing.Open());
    EXPECT_FALSE(missing.IsOpen());
}

TEST_F(FSCompressedSourceTest, DamagedEntriesFailOnlyTheirOwnRead)
{
    const std::string deflated = RawDeflate(kText);
    // The directory records are all well formed, so the archive opens and each fault appears only
    // on reading. The text is 77 bytes long: longer.txt claims 78 and shorter.txt 76, and both
    // fail because the unpacked size must match exactly. The sizes near 4 GiB must be refused, not
    // believed; 0xFFFFFFFF is also the zip64 mark for a size kept elsewhere.
    const auto source = Open(BuildZip({
        {.name = "good.txt", .data = kText},
        {.name = "truncated.txt", .data = kText, .payload = deflated.substr(0, deflated.size() / 2)},
        {.name = "longer.txt", .data = kText, .uncompressedSize = static_cast<uint32_t>(kText.size() + 1)},
        {.name = "shorter.txt", .data = kText, .uncompressedSize = static_cast<uint32_t>(kText.size() - 1)},
        {.name = "garbage.txt", .data = kText, .payload = std::string(40, '\xFF')},
        {.name = "badsig.txt", .data = kText, .localSignature = 0x04034b51},
        {.name = "faroffset.txt", .data = kText, .localOffset = 0x7FFFFFF0u},
        {.name = "farextra.txt", .data = kText, .localExtraLength = 0xFFFF},
        {.name = "farstored.txt", .data = "abc", .method = 0, .uncompressedSize = 0x00FFFFFFu},
        {.name = "farcompressed.txt", .data = kText, .compressedSize = 0x00FFFFFFu},
        {.name = "bomb.txt", .data = kText, .uncompressedSize = 0xFFFFFFF0u},
        {.name = "zip64.txt", .data = kText, .method = 0, .uncompressedSize = 0xFFFFFFFFu},
    }));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(Read(*source, u"good.txt"), kText);
    for (const char16_t* name : {u"truncated.txt", u"longer.txt", u"shorter.txt", u"garbage.txt", u"badsig.txt",
                                 u"faroffset.txt", u"farextra.txt", u"farstored.txt", u"farcompressed.txt",
                                 u"bomb.txt", u"zip64.txt"}) {
        // The entry is still known by name, so a true Exists does not promise that a read will
        // succeed.
        EXPECT_TRUE(source->Exists(String(name)));
        EXPECT_FALSE(Read(*source, name)) << String(name).ToUtf8();
    }
}
