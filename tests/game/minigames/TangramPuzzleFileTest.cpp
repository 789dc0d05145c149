#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/minigames/TangramPuzzleFile.h"

using namespace Petalwick;

namespace {

void PutInt32(std::vector<uint8_t>& bytes, size_t at, int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(bits >> (8 * i));
    }
}

// A file whose header says `count` and which holds `records` records of 224 bytes; the first
// record's piece i stands at (20 + i, 30 - i), turned i steps, mirrored when i is odd; later
// records hold other numbers, which the reader must not use.
std::vector<uint8_t> PuzzleFile(int32_t count, double records)
{
    std::vector<uint8_t> bytes(4 + static_cast<size_t>(records * kTangramRecordSize), 0xee);
    PutInt32(bytes, 0, count);
    for (size_t record = 0; record < static_cast<size_t>(records); ++record) {
        for (int32_t i = 0; i < 6; ++i) {
            const size_t at = 4 + record * kTangramRecordSize + 128 + 16 * static_cast<size_t>(i);
            const int32_t shift = static_cast<int32_t>(record) * 100;
            PutInt32(bytes, at, 20 + i + shift);
            PutInt32(bytes, at + 4, 30 - i + shift);
            PutInt32(bytes, at + 8, i);
            bytes[at + 12] = static_cast<uint8_t>(i % 2 ? 7 : 0);
        }
    }
    return bytes;
}

} // namespace

// The first record's six pieces, moved by (-14, -11); a mirrored byte counts when it is not 0.
TEST(TangramPuzzleFileTest, TheFirstRecordIsTheOutline)
{
    TangramTargets targets;
    const std::vector<uint8_t> file = PuzzleFile(2, 2);
    ASSERT_TRUE(ReadTangramPuzzle(file.data(), file.size(), targets));
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(targets[static_cast<size_t>(i)], (TangramTarget{6 + i, 19 - i, i, i % 2 == 1})) << i;
    }
}

// The record count is checked against the size of the file, and only whole records are read:
// a count the file does not hold, a count below 1 or a short file leaves the targets as they
// were.
TEST(TangramPuzzleFileTest, ARecordCountTheFileDoesNotHoldIsRefused)
{
    const struct {
        const char* what;
        std::vector<uint8_t> file;
        bool read;
    } cases[] = {
        {"one record", PuzzleFile(1, 1), true},
        {"one record and part of another", PuzzleFile(1, 1.5), true},
        {"more records than named", PuzzleFile(1, 3), true},
        {"two named, one and a half held", PuzzleFile(2, 1.5), false},
        {"a record cut short", PuzzleFile(1, 0.9), false},
        {"no records", PuzzleFile(0, 1), false},
        {"a negative count", PuzzleFile(-1, 1), false},
        {"a count no file could hold", PuzzleFile(0x7fffffff, 1), false},
        {"a count that wraps when multiplied", PuzzleFile(0x4924925, 1), false},
        {"only part of the count", std::vector<uint8_t>{1, 0, 0}, false},
        {"nothing", std::vector<uint8_t>{}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TangramTargets targets;
        targets[0] = {1, 2, 3, false};
        EXPECT_EQ(ReadTangramPuzzle(c.file.data(), c.file.size(), targets), c.read);
        if (!c.read) {
            EXPECT_EQ(targets[0], (TangramTarget{1, 2, 3, false}));
        }
    }
}

// A piece placed beyond any board is refused with its file, before its corners could overflow.
TEST(TangramPuzzleFileTest, PiecesFarOffAnyBoardAreRefused)
{
    for (int32_t coordinate : {INT32_MIN, -1000001, 1000001, INT32_MAX}) {
        std::vector<uint8_t> file = PuzzleFile(1, 1);
        PutInt32(file, 4 + 128 + 16 * 3 + 4, coordinate);
        TangramTargets targets;
        EXPECT_FALSE(ReadTangramPuzzle(file.data(), file.size(), targets)) << coordinate;
    }
    std::vector<uint8_t> file = PuzzleFile(1, 1);
    PutInt32(file, 4 + 128, -1000000);
    TangramTargets targets;
    EXPECT_TRUE(ReadTangramPuzzle(file.data(), file.size(), targets));
    EXPECT_EQ(targets[0].x, -1000014);
}
