/*
 * Writes small options files into a temporary folder, loads them through the file manager and
 * compares the sections and entries that come out with exact expectations. The loader is never
 * handed the manager: the fixture adds a source before each test body, and the loads find it by
 * themselves. Results are read by dumping the whole section list, by asking for a key under a
 * section name, or through a cursor that stands on one section at a time. The last test stands
 * apart and counts what a random picker returns for a list of value texts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/core/FSLooseFiles.h"
#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Random.h"
#include "engine/core/TextConvert.h"
#include "game/shell/RandomValue.h"
#include "game/shell/aOptionsFile.h"
#include "tests/support/TempFolder.h"

using namespace KavellEngine;
using Petalwick::aOptionsFile;
using Petalwick::RandomValue;

namespace {

// Options files in a loose "input" folder behind the file manager.
class aOptionsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The source is rooted at input rather than at the temp folder, so a file written beside
        // input lies outside the data. The refusal test relies on that.
        std::filesystem::create_directories(temp.Path() / "input");
        ASSERT_TRUE(files.AddSource(
            std::make_unique<FSLooseFiles>(Utf8ToWide(temp.Slash() + "input\\"), String(u"System"))));
    }
    // Tests put files with forward slashes and load them with backslashes, so every load also
    // needs both separators to reach the same file.
    void Put(const std::string& path, const std::string& text) const { temp.Write("input/" + path, text); }

    // Every section as "name: key=value key=value".
    static std::vector<std::string> Dump(const aOptionsFile& options)
    {
        // Sections and entries come out in stored order with repeats kept, so one comparison
        // checks order, duplicates and anything that should not be there.
        std::vector<std::string> lines;
        for (const aOptionsFile::Section& section : options.GetSections()) {
            std::string line = section.name + ":";
            for (const auto& [key, value] : section.entries) {
                line += " " + key + "=" + value;
            }
            lines.push_back(line);
        }
        return lines;
    }

    // Declared before the file manager, so it is destroyed after it: the folder object outlives
    // the source that reads from it.
    KavellTest::TempFolder temp;
    FileManager files;
};

TEST_F(aOptionsFileTest, KeyLinesGiveTheSameEntryHoweverKeyAndValueAreJoined)
{
    // Leading spaces go, and a run of blanks and equals signs counts as one joint. The semicolon
    // starts a comment, but the space in front of it stays in the value, hence "0.5 " in one case.
    // A key alone is still an entry, with an empty value.
    const std::map<std::string, std::string> lines = {
        {"volume=0.5", "0.5"},
        {"volume 0.5", "0.5"},
        {"   volume = 0.5", "0.5"},
        {"volume==0.5", "0.5"},
        {"volume = 0.5 ; a comment", "0.5 "},
        {"volume =0.2/0.4, 0.8;", "0.2/0.4, 0.8"},
        {"volume", ""},
    };
    for (const auto& [line, value] : lines) {
        SCOPED_TRACE(line);
        Put("Ambient/keys.ini", "[wind]\n" + line + "\n");
        // A new object for each line, because loads add to the sections already held and the first
        // [wind] would go on answering.
        aOptionsFile options;
        ASSERT_TRUE(options.Load("Ambient\\keys.ini", true));
        EXPECT_EQ(options.GetValue("wind", "volume"), value);
        // These two calls take no section name: they read the section under the cursor, which
        // stands on the first one after this load.
        EXPECT_TRUE(options.HasKey("volume"));
        EXPECT_EQ(options.GetCurrentValue("volume"), value);
    }
}

TEST_F(aOptionsFileTest, ReadsSectionsLinesAndCommentsAsTheyStand)
{
    // The orphan key comes before any section and is dropped. Blanks inside the brackets belong to
    // the name, and text after the bracket is ignored. A # line that is no include is an ordinary
    // key, an unclosed bracket still opens a section, and "=7" gives an empty key with the value
    // 7.
    Put("Ambient/map.ini", "\r\n"
                           "orphan=1\n"
                           "; a comment\n"
                           "   \n"
                           "[ wind ]tail\r\n"
                           "\tloop=1\r\n\r\n"
                           "#volume 0.3\n"
                           "[wind]\n"
                           "pan=-1\n"
                           "[open\n"
                           "=7\n"
                           "[wind]\n"
                           "loop 1\n");
    aOptionsFile options;
    ASSERT_TRUE(options.Load("Ambient\\map.ini", true));
    EXPECT_EQ(Dump(options), (std::vector<std::string>{" wind : \tloop=1 #volume=0.3", "wind: pan=-1", "open: =7",
                                                       "wind: loop=1"}));

    // The first section of a name answers lookups by name; the cursor walks them all.
    EXPECT_EQ(options.GetValue("wind", "pan"), "-1");
    // The last section does hold loop, but a lookup stops at the first section named exactly
    // "wind", which has only pan. A key missing there is not sought in later sections of the same
    // name.
    EXPECT_EQ(options.GetValue("wind", "loop"), "");
    EXPECT_EQ(options.GetValue("WIND", "pan"), "");
    EXPECT_EQ(options.GetValue("nowhere", "pan"), "");
    EXPECT_EQ(options.GetCurrentSectionName(), " wind ");
    EXPECT_FALSE(options.HasKey("loop")); // the tab belongs to the key
    EXPECT_TRUE(options.HasKey("\tloop"));
    // Three moves lead from the first of the four sections to the last, the second "wind", which a
    // lookup by name cannot reach.
    options.MoveToNextSection();
    options.MoveToNextSection();
    options.MoveToNextSection();
    EXPECT_EQ(options.GetCurrentSectionName(), "wind");
    EXPECT_EQ(options.GetCurrentValue("loop"), "1");
    options.MoveToNextSection();
    // The first of these two moves passes the last section and the second changes nothing: a
    // cursor at the end stays there and gives empty answers.
    options.MoveToNextSection();
    EXPECT_TRUE(options.IsAtEnd());
    EXPECT_EQ(options.GetCurrentSectionName(), "");
    EXPECT_FALSE(options.HasKey("loop"));
    EXPECT_EQ(options.GetCurrentValue("loop"), "");
    options.MoveToFirstSection();
    EXPECT_EQ(options.GetCurrentSectionName(), " wind ");
}

TEST_F(aOptionsFileTest, IncludesLoadWhereTheyStandAndKeepTheOpenSection)
{
    Put("Ambient/common.ini", "pan=0.5\n[birds]\nvolume=0.3\n");
    Put("Ambient/keys.ini", "fade=2\n");
    // The first include puts pan into wind and then opens birds, so delay lands in birds. Under
    // rain, the tab and the trailing words do no harm, and a missing closing quote is accepted,
    // which gives fade twice. The lines without a blank or without quotes, the missing file and
    // the path outside add nothing, not even a key, and the load still succeeds.
    Put("Ambient/map.ini", "[wind]\n"
                           "#include \"Ambient\\common.ini\"\n"
                           "delay=1\n"
                           "[rain]\n"
                           "#include\t\"Ambient/keys.ini\" trailing words\n"
                           "#include\"Ambient\\common.ini\"\n"
                           "#include Ambient\\common.ini\n"
                           "#include \"Ambient\\missing.ini\"\n"
                           "#include \"..\\outside.ini\"\n"
                           "#include \"Ambient\\keys.ini\n");
    aOptionsFile options;
    ASSERT_TRUE(options.Load("Ambient\\map.ini", true));
    EXPECT_EQ(Dump(options), (std::vector<std::string>{"wind: pan=0.5", "birds: volume=0.3 delay=1", "rain: fade=2 fade=2"}));
}

TEST_F(aOptionsFileTest, AnIncludeCycleIsCutAndTheFilesReadOnce)
{
    Put("Ambient/a.ini", "[a]\n#include \"Ambient\\b.ini\"\nafter=1\n");
    // The way back to the first file differs in case and slash, so the check for a file already
    // being read must ignore both. The key after the include lands in b, the section left open.
    Put("Ambient/b.ini", "[b]\n#include \"ambient/A.INI\"\n#include \"Ambient\\b.ini\"\n");
    aOptionsFile options;
    ASSERT_TRUE(options.Load("Ambient\\a.ini", true));
    EXPECT_EQ(Dump(options), (std::vector<std::string>{"a:", "b: after=1"}));

    // A long chain of distinct files stops at the depth limit.
    for (size_t i = 0; i <= aOptionsFile::kMaxIncludeDepth + 2; ++i) {
        // Each file adds one section before it includes the next, so the section count tells how
        // many files were read. The chain is made longer than the limit so that the limit ends it,
        // not a missing file.
        Put("Ambient/chain" + std::to_string(i) + ".ini",
            "[s" + std::to_string(i) + "]\n#include \"Ambient\\chain" + std::to_string(i + 1) + ".ini\"\n");
    }
    aOptionsFile chain;
    ASSERT_TRUE(chain.Load("Ambient\\chain0.ini", true));
    // The top-level file counts as the first level, otherwise there would be one section more.
    EXPECT_EQ(chain.GetSections().size(), aOptionsFile::kMaxIncludeDepth);
}

// Eight files, each including the next eight times, would read eight to the seventh power of
// lines. A load reads a bounded number with all its includes and says where it stopped; the next
// top-level load has the whole allowance again.
TEST_F(aOptionsFileTest, IncludesAreBoundedInTheTotalLinesTheyRead)
{
    // Made before the load so that it receives the message about the line limit.
    Logger logger;
    ASSERT_TRUE(files.AddSource(std::make_unique<FSLooseFiles>(Utf8ToWide(std::string(KAVELL_TEST_FIXTURES) + "/"),
                                                               String(u"Fixtures"))));
    aOptionsFile options;
    ASSERT_TRUE(options.Load("Options\\growing0.ini", true));
    EXPECT_NE(logger.GetLastLine().ToUtf8().find("the load passes 16384 lines with its includes; the rest is not read"),
              std::string::npos)
        << logger.GetLastLine().ToUtf8();
    // Every line read is a comment, a section, a key or an include, so sections and keys
    // together stay below the allowance.
    size_t entries = 0;
    for (const aOptionsFile::Section& section : options.GetSections()) {
        entries += 1 + section.entries.size();
    }
    // The lower bound shows that the load went on a long way before it stopped, rather than giving
    // up early.
    EXPECT_GT(entries, aOptionsFile::kMaxLoadedLines / 8);
    EXPECT_LT(entries, aOptionsFile::kMaxLoadedLines);
    EXPECT_EQ(options.GetValue("level0", "volume"), "0.0");
    EXPECT_EQ(options.GetValue("leaf", "volume"), "1");

    // Loaded with the same object, so an allowance left used up by the load before would show
    // here.
    Put("Ambient/small.ini", "[wind]\nvolume=0.5\n");
    ASSERT_TRUE(options.Load("Ambient\\small.ini", true));
    EXPECT_EQ(options.GetValue("wind", "volume"), "0.5");
}

TEST_F(aOptionsFileTest, ATopLevelLoadStartsWithNoSectionOpen)
{
    Put("Ambient/first.ini", "[wind]\nloop=1\n");
    // The first line stands before any section. In a top-level load it is dropped, although wind
    // is still held from the load before.
    Put("Ambient/second.ini", "volume=0.2\n[rain]\nvolume=0.4\n");
    aOptionsFile options;
    ASSERT_TRUE(options.Load("Ambient\\first.ini", true));
    ASSERT_TRUE(options.Load("Ambient\\second.ini", true));
    EXPECT_EQ(Dump(options), (std::vector<std::string>{"wind: loop=1", "rain: volume=0.4"}));

    // A nested load goes on in the section that is open.
    ASSERT_TRUE(options.Load("Ambient\\second.ini", false));
    // With false the same line joins rain, the last section open, and [rain] then opens a second
    // section of that name instead of reopening the first.
    EXPECT_EQ(Dump(options), (std::vector<std::string>{"wind: loop=1", "rain: volume=0.4 volume=0.2", "rain: volume=0.4"}));
}

TEST_F(aOptionsFileTest, MissingFilesAndPathsOutsideTheDataAreRefused)
{
    Put("Ambient/empty.ini", "");
    // This file does exist one level above the data, so a path that climbs out would find
    // something to load.
    temp.Write("outside.ini", "[escaped]\n");
    for (const std::string path : {"Ambient\\missing.ini", "..\\outside.ini", "Ambient\\..\\..\\outside.ini",
                                   "\\outside.ini", "/outside.ini", "C:\\outside.ini", ""}) {
        SCOPED_TRACE(path);
        aOptionsFile options;
        EXPECT_FALSE(options.Load(path, true));
        EXPECT_TRUE(options.GetSections().empty());
        EXPECT_TRUE(options.IsAtEnd());
    }
    aOptionsFile empty;
    // An empty file is a success with no sections. Only the return value tells it from a missing
    // one.
    EXPECT_TRUE(empty.Load("Ambient\\empty.ini", true));
    EXPECT_TRUE(empty.GetSections().empty());
}

TEST_F(aOptionsFileTest, LongLinesAreCutAtTheLineLimit)
{
    Put("Ambient/long.ini", "[wind]\nvolume=" + std::string(2000, '1') + ";\npan=1\n");
    aOptionsFile options;
    ASSERT_TRUE(options.Load("Ambient\\long.ini", true));
    // The limit covers the whole line: "volume=" takes 7 bytes and the value gets the rest. The
    // semicolon lies beyond the cut, and the line after it is still read.
    EXPECT_EQ(options.GetValue("wind", "volume").size(), aOptionsFile::kMaxLineBytes - 7);
    EXPECT_EQ(options.GetValue("wind", "pan"), "1");
}

TEST_F(aOptionsFileTest, ValueListsCutAtRunsOfCommasAndBlanks)
{
    Put("Ambient/list.ini", "[wind]\nvolume = , 0.2/0.4, 0.8 ,,  1\t2 ;x\n");
    aOptionsFile options;
    ASSERT_TRUE(options.Load("Ambient\\list.ini", true));
    // Filled beforehand to show that the list is appended to, not replaced. Commas and spaces
    // separate in runs without giving empty tokens, while a tab stays inside its token.
    std::vector<std::string> tokens{"kept"};
    options.GetValueList("wind", "volume", tokens);
    EXPECT_EQ(tokens, (std::vector<std::string>{"kept", "0.2/0.4", "0.8", "1\t2"}));
    options.GetValueList("wind", "missing", tokens);
    EXPECT_EQ(tokens.size(), 4u);
}

TEST(RandomValue, PicksTheDefaultOrAValueInsideOneOfItsRanges)
{
    // A fixed seed makes the counts below the same on every run.
    KavellEngine::GetThreadRandom().Seed(1234);
    RandomValue value;
    value.Set({}, 0.7f);
    EXPECT_FLOAT_EQ(value.Pick(), 0.7f);

    value.Set({"0.25", "3/1", "x", "2/", "/4"}, 9.0f);
    // A single number becomes a range with equal ends, "3/1" keeps its order and "2/" repeats its
    // first number. Texts with no leading number give no range.
    ASSERT_EQ(value.GetRanges(), (std::vector<std::pair<float, float>>{{0.25f, 0.25f}, {3.0f, 1.0f}, {2.0f, 2.0f}}));
    int exact = 0;
    int between = 0;
    int two = 0;
    for (int i = 0; i < 3000; ++i) {
        const float pick = value.Pick();
        if (pick == 0.25f) {
            ++exact;
        } else if (pick == 2.0f) {
            ++two;
        } else {
            // The pick must work with the ends reversed. The default of 9 would fail here too, so
            // it is not used once there is a range.
            ASSERT_GE(pick, 1.0f);
            ASSERT_LE(pick, 3.0f);
            ++between;
        }
    }
    // Each range is chosen with equal chance.
    for (int count : {exact, between, two}) {
        // 3000 picks over three ranges give about 1000 each; the bounds allow 150 either way.
        EXPECT_GT(count, 850);
        EXPECT_LT(count, 1150);
    }

    // Set starts afresh.
    value.Set({"0.5"}, 1.0f);
    EXPECT_EQ(value.GetRanges().size(), 1u);
    EXPECT_FLOAT_EQ(value.Pick(), 0.5f);
    EXPECT_FLOAT_EQ(Petalwick::RandomFloatInRange(4.0f, 4.0f), 4.0f);
}

} // namespace
