/*
 * Checks the sample's tangram puzzle file, both as the game reads it and as the generator program
 * writes it. One test loads the built file, lays a player's piece on each place of the outline and
 * asks the game's own rule whether that solves it. The other two run the generator into a
 * temporary folder, to compare its bytes with the built file and to see bad descriptions refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/minigames/TangramGeometry.h"
#include "game/minigames/TangramPuzzleFile.h"
#include "game/minigames/Tangrams.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

using namespace Petalwick;

namespace {

// Keeps the bytes exactly as stored. A file that cannot be opened gives an empty vector, not an
// error.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::filesystem::path kBuiltPuzzle = std::filesystem::path(KAVELL_SAMPLE_DATA) / "input/tangram/kvr3.pzl";

int RunPuzzleGenerator(const std::string& description, const std::filesystem::path& output)
{
    return KavellTest::RunProgram(KAVELL_SAMPLEPUZZLE, {description, output.string()});
}

} // namespace

// The sample's outline is made of the board's six pieces at the turns they start with, apart
// from each other: laid on it, they solve it; one of them a unit off does not.
TEST(SampleTangram, TheBoardsPiecesLaidOnTheOutlineSolveIt)
{
    const std::vector<uint8_t> file = ReadBytes(kBuiltPuzzle);
    TangramTargets outline;
    ASSERT_TRUE(ReadTangramPuzzle(file.data(), file.size(), outline));
    TangramGroup targets;
    TangramGroup players;
    for (int32_t i = 0; i < Tangrams::kPieceCount; ++i) {
        const TangramTarget& place = outline[static_cast<size_t>(i)];
        // The target is placed in one call, while the player's piece is set up, turned and moved
        // step by step below. The solved check therefore compares two groups built in different
        // ways, matched by the same index i.
        PlaceTangramPiece(targets[static_cast<size_t>(i)], i, place);
        TangramPiece& player = players[static_cast<size_t>(i)];
        player.Init(i);
        player.Rotate(Tangrams::kStartTurns[static_cast<size_t>(i)]);
        // The outline must want the very turn a piece starts with, so that moving the pieces is
        // enough to solve it.
        EXPECT_EQ(player.m_Rotation, place.rotation) << i;
        player.m_X = place.x;
        player.m_Y = place.y;
    }
    // Has to hold first: if the untouched layout did not count as solved, the failures expected
    // below would prove nothing.
    EXPECT_TRUE(IsTangramSolved(players, targets));
    for (int32_t i = 0; i < Tangrams::kPieceCount; ++i) {
        // A fresh copy each time, so exactly one piece is out of place and the shifts do not add
        // up.
        TangramGroup moved = players;
        moved[static_cast<size_t>(i)].m_Y += 1;
        EXPECT_FALSE(IsTangramSolved(moved, targets)) << i;
    }
}

TEST(SampleTangram, TheGeneratorWritesWhatTheBuildHolds)
{
    KavellTest::TempFolder temp;
    ASSERT_EQ(RunPuzzleGenerator(std::string(KAVELL_SAMPLE_SOURCE) + "/puzzles.txt", temp.Path()), 0);
    const std::vector<uint8_t> written = ReadBytes(temp.Path() / "input/tangram/kvr3.pzl");
    // The length fits a single outline record and four more bytes. It also rules out two missing
    // files, which would compare equal as empty vectors.
    EXPECT_EQ(written.size(), 4 + kTangramRecordSize);
    EXPECT_EQ(written, ReadBytes(kBuiltPuzzle));
}

TEST(SampleTangram, TheGeneratorRefusesAMistakenDescriptionAndWritesNothing)
{
    // Names each piece from 0 to 5 once, so a case that appends it is not refused merely for a
    // piece left out.
    const std::string six = "piece 0 1 1 0\npiece 1 1 1 0\npiece 2 1 1 0\npiece 3 1 1 0\npiece 4 1 1 0\npiece 5 1 1 0\n";
    const struct {
        const char* what;
        std::string description;
    } cases[] = {
        {"a path out of the folder", "puzzle ../escape.pzl\noutline a\n" + six},
        {"an absolute path", "puzzle /tmp/escape.pzl\noutline a\n" + six},
        {"a piece before any outline", "puzzle a.pzl\n" + six},
        {"a piece placed twice", "puzzle a.pzl\noutline a\n" + six + "piece 3 2 2 0\n"},
        {"a piece left out", "puzzle a.pzl\noutline a\npiece 0 1 1 0\n"},
        {"a piece beyond the six", "puzzle a.pzl\noutline a\n" + six + "piece 6 1 1 0\n"},
        {"a puzzle without outlines", "puzzle a.pzl\n"},
        {"a number that is not one", "puzzle a.pzl\noutline a\npiece 0 1x 1 0\n"},
        {"an unknown line", "puzzle a.pzl\noutline a\n" + six + "rotate 3\n"},
    };
    for (const auto& c : cases) {
        KavellTest::TempFolder temp;
        temp.Write("puzzles.txt", c.description);
        EXPECT_EQ(RunPuzzleGenerator(temp.Slash() + "puzzles.txt", temp.Path() / "out"), 1) << c.what;
        // The generator would have to create this folder itself, so its absence shows that it
        // stopped before writing anything.
        EXPECT_FALSE(std::filesystem::exists(temp.Path() / "out")) << c.what;
        EXPECT_FALSE(std::filesystem::exists("/tmp/escape.pzl")) << c.what;
        // Where "../escape.pzl" would lead from the output folder "out".
        EXPECT_FALSE(std::filesystem::exists(temp.Path() / "escape.pzl")) << c.what;
    }
}
