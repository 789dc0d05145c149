/*
 * Tests file lookup through FileManager and, below it, the stream and the loose-folder source. A
 * request goes first to a cache keyed by the path as given, then to the sources in the order they
 * were added, and the result shares its buffer with other holders of that path. Most tests use the
 * fixture archive followed by the fixture folder, both named "System"; those that must change
 * files or need a second package write their own temporary folder.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/FSCompressedSource.h"
#include "engine/core/FSLooseFiles.h"
#include "engine/core/FileManager.h"
#include "engine/core/TextConvert.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Utf8.h"

using namespace KavellEngine;
using KavellTest::TempFolder;
using KavellTest::Utf8;
using KavellTest::Utf8List;

namespace {

const std::string kFiles = std::string(KAVELL_TEST_FIXTURES) + "/files/";

// Takes the length from the file and not from a terminator, so zero bytes in the data would be
// kept.
std::string Text(const FileSource& file)
{
    return std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
}

// Spells out the repetitive fixture texts: eight times the 18-character "from the archive, " plus
// "end\n" makes 148 bytes.
std::string Repeat(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// The engine's own start-up order: the archive, then the loose folder, both "System". The loose
// folder is given with "\" as the data does.
void AddSystemSources(FileManager& manager)
{
    ASSERT_TRUE(manager.AddSource(std::make_unique<FSCompressedSource>(Utf8ToWide(kFiles + "data.dat"), String(u"System"))));
    ASSERT_TRUE(manager.AddSource(std::make_unique<FSLooseFiles>(Utf8ToWide(kFiles + "input\\"), String(u"System"))));
}

} // namespace

TEST(FileManager, IsTheSingletonWhileItLives)
{
    {
        FileManager manager;
        EXPECT_EQ(FileManager::Get(), &manager);
    }
    // The manager's destructor has run at the closing brace and must have cleared the pointer.
    EXPECT_EQ(FileManager::Get(), nullptr);
}

TEST(FileManager, SourcesAreSearchedInTheOrderAdded)
{
    FileManager manager;
    AddSystemSources(manager);
    // Both sources hold this name, so the text tells which one answered. The reversed order
    // further down gives the loose text instead.
    EXPECT_EQ(Text(manager.GetFile(String(u"Shared.txt"))), Repeat("from the archive, ", 8) + "end\n");
    EXPECT_EQ(Text(manager.GetFile(String(u"LooseOnly.txt"))), "only loose\n");
    EXPECT_EQ(Text(manager.GetFile(String(u"Stored.txt"))), Repeat("stored as it is; ", 8) + "end\n");
    EXPECT_EQ(manager.GetFile(String(u"script\\intro.lua")).GetSize(), 4830u);

    FileManager looseFirst;
    ASSERT_TRUE(looseFirst.AddSource(std::make_unique<FSLooseFiles>(Utf8ToWide(kFiles + "input/"), String(u"System"))));
    ASSERT_TRUE(looseFirst.AddSource(std::make_unique<FSCompressedSource>(Utf8ToWide(kFiles + "data.dat"), String(u"System"))));
    EXPECT_EQ(Text(looseFirst.GetFile(String(u"Shared.txt"))), "from the loose folder\n");
}

TEST(FileManager, MissingEmptyAndUnopenableFiles)
{
    FileManager manager;
    AddSystemSources(manager);
    const FileSource missing = manager.GetFile(String(u"nowhere.xml"));
    // A miss and an empty file both have size 0; only IsFound tells them apart.
    EXPECT_FALSE(missing.IsFound());
    EXPECT_EQ(missing.GetData(), nullptr);
    EXPECT_EQ(missing.GetSize(), 0u);
    EXPECT_EQ(manager.OpenStream(String(u"nowhere.xml")), nullptr);
    EXPECT_FALSE(manager.Exists(String(u"nowhere.xml")));

    for (const char16_t* empty : {u"empty.txt", u"Empty.txt"}) {
        const FileSource file = manager.GetFile(String(empty));
        EXPECT_TRUE(file.IsFound());
        EXPECT_EQ(file.GetSize(), 0u);
    }
    // A folder is not a file of the loose source.
    EXPECT_FALSE(manager.Exists(String(u"Levels")));
    EXPECT_FALSE(manager.GetFile(String(u"Levels")).IsFound());

    // AddSource reports a source that cannot be opened, and a null one, by returning false.
    EXPECT_FALSE(manager.AddSource(std::make_unique<FSCompressedSource>(Utf8ToWide(kFiles + "missing.dat"), String(u"ui"))));
    EXPECT_FALSE(manager.AddSource(nullptr));
}

TEST(FileManager, LooseLookupsIgnoreCaseAndTakeBackslashesAndParentFolders)
{
    FileManager manager;
    AddSystemSources(manager);
    EXPECT_EQ(Text(manager.GetFile(String(u"fonts\\fonts.xml"))), "<fonts><font name=\"Sans\"/></fonts>\n");
    EXPECT_TRUE(manager.Exists(String(u"FONTS/FONTS.XML")));
    EXPECT_EQ(Text(manager.GetFile(String(u"levels\\puzzles\\SAFE.xml"))), "<puzzle/>\n");
    // "..\" leaves the loose folder for the folder that holds it.
    EXPECT_EQ(Text(manager.GetFile(String(u"..\\Above.txt"))), "above the loose folder\n");
    EXPECT_TRUE(manager.Exists(String(u"..\\above.TXT")));
    // The archive's names are found in any case, with either separator and a leading one.
    EXPECT_TRUE(manager.GetFile(String(u"SCRIPT\\Intro.LUA")).IsFound());
    EXPECT_TRUE(manager.GetFile(String(u"\\script\\intro.lua")).IsFound());
    EXPECT_TRUE(manager.Exists(String(u"Docs\\ReadMe.txt")));
}

TEST(FileManager, CacheSharesOneBufferPerExactPathUntilTheLastHolderLetsGo)
{
    TempFolder temp;
    temp.Write("input/a.txt", "first");
    FileManager manager;
    ASSERT_TRUE(manager.AddSource(std::make_unique<FSLooseFiles>(Utf8ToWide(temp.Slash() + "input/"), String(u"System"))));

    FileSource first = manager.GetFile(String(u"a.txt"));
    FileSource copy = first;
    // The file changes on disk while the buffer is held, so the next request must return the same
    // pointer and the old text.
    temp.Write("input/a.txt", "second");
    FileSource again = manager.GetFile(String(u"a.txt"));
    EXPECT_EQ(again.GetData(), first.GetData());
    EXPECT_EQ(copy.GetData(), first.GetData());
    EXPECT_EQ(Text(again), "first");
    // The key is the path as given: another spelling is another entry, read anew.
    EXPECT_EQ(Text(manager.GetFile(String(u"A.TXT"))), "second");

    std::unique_ptr<FileStream> stream = manager.OpenStream(String(u"a.txt"));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetFile().GetData(), first.GetData());
    // Four holders share the buffer: first, copy, again and the stream. Dropping two is not enough
    // to let it go; the new text appears only once the stream and again are released as well.
    first = FileSource();
    copy = FileSource();
    EXPECT_EQ(Text(manager.GetFile(String(u"a.txt"))), "first"); // the stream and `again` still hold it
    stream.reset();
    again = FileSource();
    EXPECT_EQ(Text(manager.GetFile(String(u"a.txt"))), "second");
}

TEST(FileManager, HoldersOutliveTheManager)
{
    // Declared outside the inner block so that both outlive the manager and its sources.
    FileSource file;
    std::unique_ptr<FileStream> stream;
    {
        FileManager manager;
        AddSystemSources(manager);
        file = manager.GetFile(String(u"script/intro.lua"));
        stream = manager.OpenStream(String(u"Stored.txt"));
    }
    ASSERT_TRUE(file.IsFound());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetData()), 22), "-- line 0: the intro s");
    char buffer[6] = {};
    EXPECT_EQ(stream->Read(buffer, 6), 6u);
    EXPECT_EQ(std::string(buffer, 6), "stored");
    // These are the last holders, let go when the manager no longer exists, so the release must
    // not depend on it.
    file = FileSource();
    stream.reset();
}

TEST(FileManager, RestrictionLimitsTheSearchToOnePackage)
{
    TempFolder temp;
    // Only the folder is written and no ui.dat, so the first AddSource for "ui" fails and the
    // folder alone forms that package.
    temp.Write("ui/libraries.xml", "<ui/>");
    FileManager manager;
    AddSystemSources(manager);
    EXPECT_FALSE(manager.AddSource(std::make_unique<FSCompressedSource>(Utf8ToWide(temp.Slash() + "ui.dat"), String(u"ui"))));
    ASSERT_TRUE(manager.AddSource(std::make_unique<FSLooseFiles>(Utf8ToWide(temp.Slash() + "ui\\"), String(u"ui"))));

    // Keeps Stored.txt in the cache for the rest of the test. Without this holder the restricted
    // GetFile below would have to search the sources and would miss it.
    const FileSource held = manager.GetFile(String(u"Stored.txt"));
    EXPECT_FALSE(manager.RestrictTo(String(u"UI"))); // names compare exactly
    // The refused restriction left the search unlimited, so a "System" file is still found.
    EXPECT_TRUE(manager.GetFile(String(u"LooseOnly.txt")).IsFound());

    EXPECT_TRUE(manager.RestrictTo(String(u"ui")));
    EXPECT_TRUE(manager.GetFile(String(u"libraries.xml")).IsFound());
    EXPECT_FALSE(manager.GetFile(String(u"LooseOnly.txt")).IsFound());
    EXPECT_FALSE(manager.Exists(String(u"LooseOnly.txt")));
    EXPECT_TRUE(manager.GetFile(String(u"Stored.txt")).IsFound()); // cached: found whatever the limit
    EXPECT_FALSE(manager.Exists(String(u"Stored.txt")));             // the sources only

    manager.ClearRestriction();
    EXPECT_TRUE(manager.GetFile(String(u"LooseOnly.txt")).IsFound());
}

TEST(FileManager, FileSourceReadAtStaysInsideTheFile)
{
    FileManager manager;
    AddSystemSources(manager);
    const FileSource file = manager.GetFile(String(u"LooseOnly.txt")); // "only loose\n"
    char buffer[5] = {};
    EXPECT_TRUE(file.ReadAt(5, buffer, 5));
    EXPECT_EQ(std::string(buffer, 5), "loose");
    // Reading nothing at exactly the end is allowed, since 11 + 0 does not pass the size of 11.
    EXPECT_TRUE(file.ReadAt(11, buffer, 0));
    // 7 + 5 is 12, one byte too many, and the read is refused instead of shortened as a stream's
    // would be.
    EXPECT_FALSE(file.ReadAt(7, buffer, 5));
    // In 32 bits this offset plus 2 wraps round to 1, which would look like a position inside the
    // file.
    EXPECT_FALSE(file.ReadAt(0xFFFFFFFFu, buffer, 2));
    EXPECT_FALSE(FileSource().ReadAt(0, buffer, 1));
}

TEST(FileStream, ReadsAndSeeksInsideTheFile)
{
    FileManager manager;
    AddSystemSources(manager);
    std::unique_ptr<FileStream> stream = manager.OpenStream(String(u"LooseOnly.txt")); // 11 bytes
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetSize(), 11u);

    char buffer[32] = {};
    EXPECT_EQ(stream->Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "only");
    EXPECT_EQ(stream->Read(buffer, 32), 7u); // what remains
    EXPECT_EQ(stream->Read(buffer, 32), 0u); // at the end

    using Origin = IReadStream::SeekOrigin;
    struct Case { int64_t offset; Origin origin; bool taken; uint64_t position; };
    // The rows run in order on one stream, so each relative seek starts from the row before: 5,
    // then 5 + 2 = 7, then 7 - 3 = 4. From the end, 11 - 1 = 10. A refused seek leaves the
    // position at 10, and the two extreme offsets must be refused without the sum overflowing.
    const Case cases[] = {
        {5, Origin::Begin, true, 5},
        {2, Origin::Current, true, 7},
        {-3, Origin::Current, true, 4},
        {-1, Origin::End, true, 10},
        {0, Origin::End, false, 10},   // exactly the end is refused
        {11, Origin::Begin, false, 10},
        {-1, Origin::Begin, false, 10}, // before the start
        {-20, Origin::End, false, 10},
        {INT64_MIN, Origin::Current, false, 10},
        {INT64_MAX, Origin::Current, false, 10},
        {0, Origin::Begin, true, 0},
    };
    for (const Case& c : cases) {
        // 99 is no position in the table, so finding it afterwards proves that a refused seek did
        // not write the result.
        uint64_t reported = 99;
        EXPECT_EQ(stream->Seek(c.offset, c.origin, &reported), c.taken) << c.offset;
        EXPECT_EQ(stream->GetPosition(), c.position) << c.offset;
        EXPECT_EQ(reported, c.taken ? c.position : 99u);
    }
    // An origin outside the enumeration is refused, and the position argument may be left out.
    EXPECT_FALSE(stream->Seek(0, static_cast<Origin>(7)));
}

TEST(FSLooseFiles, ListsOneFolderLowerCasedWithoutDuplicates)
{
    FSLooseFiles source(Utf8ToWide(kFiles + "input\\"), String(u"System"));
    StringList files;
    StringList folders;
    // A pattern ending in a separator lists the whole folder here, whereas the archive source
    // finds nothing for "docs/". The result is three files plus one folder.
    EXPECT_EQ(source.List(String(u"levels\\"), &files, &folders), 4);
    EXPECT_EQ(Utf8(files), Utf8List({"notes.txt", "scene01.xml", "scene02.xml"}));
    EXPECT_EQ(Utf8(folders), Utf8List({"puzzles"}));
    // Listing again appends nothing that is there already.
    EXPECT_EQ(source.List(String(u"Levels/"), &files, &folders), 0);

    StringList xml;
    // A null list leaves out that kind of entry, from the count as well.
    EXPECT_EQ(source.List(String(u"LEVELS\\*.xml"), &xml, nullptr), 2);
    EXPECT_EQ(Utf8(xml), Utf8List({"scene01.xml", "scene02.xml"}));
    StringList onlyFolders;
    EXPECT_EQ(source.List(String(u"levels\\*"), nullptr, &onlyFolders), 1);
    StringList none;
    EXPECT_EQ(source.List(String(u"missing\\"), &none, &none), 0);
}
