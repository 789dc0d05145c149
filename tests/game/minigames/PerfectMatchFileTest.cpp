/*
 * Small XML texts, put together from a shared card list and level strings, go through
 * ReadPerfectMatchFile, and levels that survive go on to DealLevel. The reading tests tell two
 * outcomes apart: a level that is refused while the file still loads, and a file that fails as a
 * whole. The dealing tests seed the C random sequence before each deal and then count how often
 * each face came out, so they check both the make-up of a deal and that it repeats.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/XmlNode.h"
#include "game/minigames/DealRecord.h"
#include "game/minigames/PerfectMatchFile.h"

using namespace Petalwick;

namespace {

// Card set 1 has four faces, card set 2 two; two joker types (the last one counts) and a clock.
const char* const kCards = "<card type='1' frame='1'/><card type='1' frame='2'/><card type='1' frame='3'/>"
                           "<card type='1' frame='4'/><card type='2' frame='5'/><card type='0x2' frame='6'/>"
                           "<card type='J' frame='8'/><card type='J' frame='9'/><card type='C' frame='10'/>";

// The return value is kept apart from the lists because a file that fails can still leave the
// levels read before the failure.
struct Read {
    bool loaded = false;
    std::vector<CardType> types;
    std::vector<LevelRecord> levels;
};

// The body needs no root of its own, since it is wrapped in one here. Text that does not parse is
// reported as a failure of the test but does not stop it.
Read ReadFile(const std::string& body)
{
    KavellEngine::XmlNode root;
    EXPECT_TRUE(root.Parse("<perfectmatch>" + body + "</perfectmatch>", false)) << body;
    Read read;
    read.loaded = ReadPerfectMatchFile(root, read.types, read.levels);
    return read;
}

// The level number and time are fixed; every other attribute comes from the caller, so leaving one
// out of `values` makes a level with a missing value. Empty `places` give a level without any grid
// or line.
std::string Level(const std::string& values, const std::string& places)
{
    return "<level level='1' time='90.5' " + values + ">" + places + "</level>";
}

// How often each face was dealt.
std::map<uint32_t, int> Faces(const std::vector<CardSlot>& slots)
{
    std::map<uint32_t, int> faces;
    for (const CardSlot& slot : slots) {
        // A face not met before starts at 0, because the map's index operator inserts it.
        ++faces[slot.frame];
    }
    return faces;
}

} // namespace

// The cards are read first, numbers with the C library's bases; a level's places add up over its
// grids (rows x cols) and its moving lines (count).
TEST(PerfectMatchFileTest, CardsAndLevelsAreRead)
{
    const Read read = ReadFile(std::string(kCards) +
                               Level("cardset='1' clocks='0' jokers='4' mixers='0'",
                                     "<type num='0' rows='2' cols='3' x='0x10' y='20'/><type num='2' count='4' x='5' y='010'/>"));
    ASSERT_TRUE(read.loaded);
    ASSERT_EQ(read.types.size(), 9u);
    EXPECT_EQ(read.types[5].kind, CardType::kNumbered);
    // This card's type is written '0x2', so hexadecimal puts it in the same set as the plain '2'
    // before it.
    EXPECT_EQ(read.types[5].number, 2u);
    EXPECT_EQ(read.types[7].kind, CardType::kJoker);
    EXPECT_EQ(read.types[8].kind, CardType::kClock);
    ASSERT_EQ(read.levels.size(), 1u);
    const LevelRecord& level = read.levels[0];
    EXPECT_EQ(level.total, 10u);
    EXPECT_EQ(level.jokers, 4u);
    EXPECT_FLOAT_EQ(level.time, 90.5f);
    ASSERT_EQ(level.groups.size(), 2u);
    EXPECT_EQ(level.groups[0].count, 6u);
    // '0x10' is read as 16, and the '010' of the second group further down as octal 8.
    EXPECT_EQ(level.groups[0].x, 16u);
    // A moving line is held as a grid one column wide, with its count as the rows.
    EXPECT_EQ(level.groups[1].rows, 4u);
    EXPECT_EQ(level.groups[1].cols, 1u);
    EXPECT_EQ(level.groups[1].y, 8u);
}

// A level whose cards cannot fill its places exactly is refused and the others stay; a value
// missing anywhere fails the file, keeping the levels read before it.
TEST(PerfectMatchFileTest, LevelsThatCannotBeDealtAreRefused)
{
    const std::string grid10 = "<type num='0' rows='2' cols='5' x='0' y='0'/>";
    // `loaded` true with no levels means that only the level was refused; `loaded` false means
    // that the whole file failed.
    struct Case {
        const char* what;
        std::string level;
        bool loaded;
        size_t levels;
    };
    // With ten places, 4 jokers leave 6 for three pairs, and 2 clocks with 8 jokers leave none, so
    // card set 9 may be empty. One clock leaves 9, which pairs cannot fill, and 6 + 6 = 12
    // specials do not fit. In the wrapping case 65536 x 65536 is 2^32, which is 0 in 32 bits; with
    // the line's 2 the total would pass for a single pair.
    const Case cases[] = {
        {"four jokers and three pairs", Level("cardset='1' clocks='0' jokers='4' mixers='0'", grid10), true, 1},
        {"only special cards", Level("cardset='9' clocks='2' jokers='8' mixers='0'", grid10), true, 1},
        {"an odd number of places for pairs", Level("cardset='1' clocks='1' jokers='0' mixers='0'", grid10), true, 0},
        {"more special cards than places", Level("cardset='1' clocks='6' jokers='6' mixers='0'", grid10), true, 0},
        {"no numbered card of its card set", Level("cardset='7' clocks='0' jokers='0' mixers='0'", grid10), true, 0},
        {"a mixer the file does not define", Level("cardset='1' clocks='0' jokers='0' mixers='2'", grid10), true, 0},
        {"more places than a table holds",
         Level("cardset='1' clocks='0' jokers='0' mixers='0'", "<type num='0' rows='100' cols='100' x='0' y='0'/>"),
         true, 0},
        {"places that wrap an unsigned count",
         Level("cardset='1' clocks='0' jokers='0' mixers='0'",
               "<type num='0' rows='65536' cols='65536' x='0' y='0'/><type num='1' count='2' x='0' y='0'/>"),
         true, 0},
        {"places that hold no card",
         Level("cardset='1' clocks='0' jokers='0' mixers='0'", "<type num='0' rows='0' cols='4' x='0' y='0'/>"), true, 0},
        {"no places", Level("cardset='1' clocks='0' jokers='0' mixers='0'", ""), false, 0},
        {"a level without its card set", Level("clocks='0' jokers='0' mixers='0'", grid10), false, 0},
        {"a grid without cols", Level("cardset='1' clocks='0' jokers='0' mixers='0'", "<type num='0' rows='2' x='0' y='0'/>"),
         false, 0},
        {"a moving line without count", Level("cardset='1' clocks='0' jokers='0' mixers='0'", "<type num='1' x='0' y='0'/>"),
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read read = ReadFile(std::string(kCards) + c.level);
        EXPECT_EQ(read.loaded, c.loaded);
        EXPECT_EQ(read.levels.size(), c.levels);
    }

    const std::string good = Level("cardset='1' clocks='0' jokers='4' mixers='0'", grid10);
    // The middle level has no card set, so reading stops there: the first good level stays and the
    // one after it is not reached, which makes 1 and not 2.
    EXPECT_EQ(ReadFile(std::string(kCards) + good + Level("jokers='1'", grid10) + good).levels.size(), 1u);
    // Cards without a level fail the file, and so do a level without cards and a card without its
    // frame.
    EXPECT_FALSE(ReadFile(kCards).loaded);
    EXPECT_FALSE(ReadFile(good).loaded);
    EXPECT_FALSE(ReadFile("<card type='1'/>" + good).loaded);
}

// A seeded deal of four jokers in ten places: the jokers of the last joker type and three pairs of
// different faces of card set 1, in an order the seed fixes.
TEST(PerfectMatchFileTest, ASeededDealHoldsItsJokersAndPairs)
{
    const Read read = ReadFile(std::string(kCards) +
                               Level("cardset='1' clocks='0' jokers='4' mixers='0'",
                                     "<type num='0' rows='2' cols='5' x='0' y='0'/>"));
    ASSERT_EQ(read.levels.size(), 1u);
    // The deal draws from this sequence, so the seed has to be set right before it.
    KavellEngine::CrtSeed(1234);
    const std::vector<CardSlot> deal = DealLevel(read.levels[0], read.types);
    ASSERT_EQ(deal.size(), 10u);
    std::map<uint32_t, int> faces = Faces(deal);
    EXPECT_EQ(faces[9], 4);
    // Looked up with count, as indexing would insert face 8 and spoil the number of faces checked
    // below.
    EXPECT_EQ(faces.count(8), 0u);
    // With the jokers taken out, the map holds just the numbered faces: 6 places, so three faces
    // twice each.
    faces.erase(9);
    EXPECT_EQ(faces.size(), 3u);
    for (const auto& [face, count] : faces) {
        EXPECT_GE(face, 1u);
        EXPECT_LE(face, 4u);
        EXPECT_EQ(count, 2) << face;
    }
    for (const CardSlot& slot : deal) {
        EXPECT_EQ(slot.kind, slot.frame == 9 ? CardType::kJoker : CardType::kNumbered);
        EXPECT_EQ(slot.state, 0);
    }

    // Without seeding again, the second deal would go on from where the first left the sequence.
    KavellEngine::CrtSeed(1234);
    const std::vector<CardSlot> again = DealLevel(read.levels[0], read.types);
    std::vector<uint32_t> first, second;
    for (size_t i = 0; i < deal.size(); ++i) {
        first.push_back(deal[i].frame);
        second.push_back(again[i].frame);
    }
    EXPECT_EQ(first, second);
}

// With more pairs than faces every face is dealt before any comes again.
TEST(PerfectMatchFileTest, FacesComeRoundAgainOnceAllWereDealt)
{
    const Read read = ReadFile(std::string(kCards) +
                               Level("cardset='2' clocks='0' jokers='0' mixers='0'",
                                     "<type num='0' rows='3' cols='4' x='0' y='0'/>"));
    ASSERT_EQ(read.levels.size(), 1u);
    for (uint32_t seed : {1u, 77u, 4096u}) {
        KavellEngine::CrtSeed(seed);
        // Twelve places without special cards are six pairs. Card set 2 has two faces, so three
        // rounds deal each face three pairs, 6 cards, whatever the seed.
        EXPECT_EQ(Faces(DealLevel(read.levels[0], read.types)), (std::map<uint32_t, int>{{5, 6}, {6, 6}})) << seed;
    }
}
