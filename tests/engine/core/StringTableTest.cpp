/*
 * Tests loading numbered texts from StringTable.xml and replacing references in ordinary strings
 * with them. A test adds a folder to the file manager, then loads the table, and only after that
 * can a reference by id resolve. The resolving functions are handed no table; the loaded one is
 * published through StringTable::Get().
 */
#include <gtest/gtest.h>

#include "engine/core/FSLooseFiles.h"
#include "engine/core/FileManager.h"
#include "engine/core/StringTable.h"
#include "engine/core/TextConvert.h"
#include "engine/core/TextReference.h"
#include "engine/core/XmlCache.h"
#include "tests/support/TempFolder.h"

using namespace KavellEngine;
using KavellTest::TempFolder;

namespace {

// The engine's order: XML cache, file manager, string table.
class StringTableTest : public ::testing::Test {
protected:
    void UseFolder(const std::string& folder)
    {
        ASSERT_TRUE(files.AddSource(std::make_unique<FSLooseFiles>(Utf8ToWide(folder), String(u"System"))));
    }
    std::string Resolve(const char16_t* text)
    {
        // Old text in the output makes a resolve that leaves it untouched show up as "stale".
        String out(u"stale");
        ResolveText(out, String(text));
        return out.ToUtf8();
    }

    // Destruction runs in reverse, so the table goes first and the cache last. Each test gets a
    // new set, and no cached document carries over.
    XmlCache cache;
    FileManager files;
    StringTable table;
};

} // namespace

TEST_F(StringTableTest, LoadsTrimmedTextsByDecimalAndHexadecimalIds)
{
    UseFolder(std::string(KAVELL_TEST_FIXTURES) + "/strings/");
    ASSERT_TRUE(table.Load());
    EXPECT_EQ(StringTable::Get(), &table);
    EXPECT_EQ(table.Lookup(7), u"Welcome to Glimmerton");
    EXPECT_EQ(table.Lookup(16), u"First line\nSecond line, indented deeper\n\nAfter an empty line");
    EXPECT_EQ(table.Lookup(21), u"New text");
    EXPECT_EQ(table.Lookup(42), u"Caf\u00e9 & ch\u00e2teau");
    EXPECT_EQ(table.Lookup(8), u"");
}

TEST_F(StringTableTest, ReferencesResolve)
{
    UseFolder(std::string(KAVELL_TEST_FIXTURES) + "/strings/");
    ASSERT_TRUE(table.Load());
    struct Case { const char16_t* text; const char* expected; };
    // White space before a reference is kept when it resolves, but is dropped when the label has
    // no bar after it. The keyword must be exactly S or String, and the label never reaches the
    // result. A number ends at the first character that is not a digit, and an id that gives no
    // text, such as 999, leaves the reference as written.
    const Case cases[] = {
        {u"  |S|label|Hello|", "  Hello"},
        {u"|String|label|Hello|", "Hello"},
        {u"|S||Hello|", "Hello"},
        {u"\t\n|S|x|Tabbed|", "\t\nTabbed"},
        {u"  |S|label without a second bar", "|S|label without a second bar"},
        {u"|S|label|Hello", "Hell"}, // the closing character is dropped, whatever it is
        {u"|S|label|", ""},
        {u"|Sx|label|Hello|", "|Sx|label|Hello|"},
        {u"|s|label|Hello|", "|s|label|Hello|"},
        {u"|7", "Welcome to Glimmerton"},
        {u"  |7 and a word", "  Welcome to Glimmerton"},
        {u"|0x10", "|0x10"}, // decimal only: "0" and then letters
        {u"|0", "|0"},
        {u"|letters", "|letters"},
        {u"|999", "|999"},
        {u"plain text", "plain text"},
        {u"  plain", "  plain"},
        {u"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Resolve(c.text), c.expected) << String(c.text).ToUtf8();
    }
}

TEST_F(StringTableTest, FormattingAppliesOnlyToResolvedTexts)
{
    UseFolder(std::string(KAVELL_TEST_FIXTURES) + "/strings/");
    ASSERT_TRUE(table.Load());
    String out;
    // The id is resolved first, and the arguments then fill the placeholders of the text it gave,
    // in order: %s takes Pat and %d takes 12.
    ResolveTextFormat(out, String(u"|20"), String(u"Pat"), 12);
    EXPECT_EQ(out, u"Pat found 12 items");
    ResolveTextFormat(out, String(u" |S|shop|Costs %d credits|"), 250);
    EXPECT_EQ(out, u" Costs 250 credits");
    ResolveTextFormat(out, String(u"Plain %d stays"), 5);
    EXPECT_EQ(out, u"Plain %d stays");
    ResolveTextFormat(out, String(u"|20"), 12, String(u"Pat")); // wrong types: the text unformatted
    EXPECT_EQ(out, u"%s found %d items");
    ResolveText(out, String(u"|20"));
    EXPECT_EQ(out, u"%s found %d items");
}

TEST_F(StringTableTest, MissingFileIsAnEmptyTableAndBadEntriesFailTheLoad)
{
    TempFolder temp;
    UseFolder(temp.Slash());
    // Without a file the load still succeeds, and references come back with their bar.
    EXPECT_TRUE(table.Load());
    EXPECT_EQ(Resolve(u"|7"), "|7");

    temp.Write("StringTable.xml", "<T><Entry id='1'><Text>one</Text></Entry><Entry><Text>no id</Text></Entry>"
                                  "<Entry id='3'><Text>three</Text></Entry></T>");
    // No unload is needed before this load: the missing file left nothing in the cache.
    EXPECT_FALSE(table.Load());
    EXPECT_EQ(table.Lookup(1), u"one"); // entries before the bad one stay
    // Loading stopped at the entry without an id, so 3 was never added, and an absent id looks up
    // as empty text.
    EXPECT_EQ(table.Lookup(3), u"");

    // The parsed document stays in the cache under its name, so it is unloaded for the next load
    // to see the rewritten file.
    cache.Unload(String(StringTable::kFileName));
    temp.Write("StringTable.xml", "<T><Entry id='4'><Text></Text></Entry></T>");
    EXPECT_FALSE(table.Load());
    cache.Unload(String(StringTable::kFileName));
    temp.Write("StringTable.xml", "<T><Entry id='5'/></T>");
    EXPECT_FALSE(table.Load());
    cache.Unload(String(StringTable::kFileName));
    temp.Write("StringTable.xml", "<T><Entry id='6'><Text>unclosed</T>");
    // A document that does not parse counts like a missing file, unlike a bad entry in one that
    // does.
    EXPECT_TRUE(table.Load());
}
