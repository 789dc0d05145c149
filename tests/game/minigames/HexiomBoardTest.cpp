#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/Random.h"
#include "game/minigames/HexiomBoard.h"

using Petalwick::HexiomBoard;

namespace {

HexiomBoard GeneratedBoard(uint32_t seed, float difficulty = 0.5f)
{
    KavellEngine::GetThreadRandom().Seed(seed);
    HexiomBoard board;
    board.Generate(difficulty);
    return board;
}

// The difficulty that makes `draws` connector draws on the board of seven cells.
float DifficultyOf(int draws)
{
    return (static_cast<float>(draws) + 0.5f) / 21.0f;
}

int CountConnectors(const HexiomBoard& board)
{
    int count = 0;
    for (const HexiomBoard::Cell& cell : board.GetCells()) {
        count += static_cast<int>(std::count_if(cell.edges.begin(), cell.edges.end(), [](int32_t v) { return v != 0; }));
    }
    return count;
}

} // namespace

// Rows of 2, 3 and 2 cells; each cell's neighbours, direction by direction (upper left, left,
// lower left, lower right, right, upper right); -1 at the outline.
TEST(HexiomBoardTest, TheNeighboursOfEveryCell)
{
    const HexiomBoard board = GeneratedBoard(1);
    EXPECT_EQ(board.GetRowLengths(), (std::vector<int32_t>{2, 3, 2}));
    EXPECT_EQ(board.GetFirstRowLength(), 2);
    EXPECT_EQ(board.GetHalfHeight(), 1);
    EXPECT_EQ(board.GetCellCount(), 7);
    EXPECT_EQ(board.RowStart(0), 0);
    EXPECT_EQ(board.RowStart(1), 2);
    EXPECT_EQ(board.RowStart(2), 5);

    const std::array<std::array<int32_t, 6>, 7> neighbours = {{
        {-1, -1, 2, 3, 1, -1},
        {-1, 0, 3, 4, -1, -1},
        {-1, -1, -1, 5, 3, 0},
        {0, 2, 5, 6, 4, 1},
        {1, 3, 6, -1, -1, -1},
        {2, -1, -1, -1, 6, 3},
        {3, 5, -1, -1, -1, 4},
    }};
    for (int32_t cell = 0; cell < 7; ++cell) {
        for (int32_t direction = 0; direction < 6; ++direction) {
            SCOPED_TRACE(testing::Message() << "cell " << cell << ", direction " << direction);
            const int32_t neighbour = board.Neighbour(cell, direction);
            EXPECT_EQ(neighbour, neighbours[static_cast<size_t>(cell)][static_cast<size_t>(direction)]);
            // The way back leads home.
            if (neighbour >= 0) {
                EXPECT_EQ(board.Neighbour(neighbour, HexiomBoard::Opposite(direction)), cell);
            }
        }
    }
    for (int32_t offBoard : {-1, 7, 100}) {
        EXPECT_EQ(board.Neighbour(offBoard, HexiomBoard::kRight), -1);
    }
    EXPECT_EQ(board.Neighbour(3, 6), -1);
}

// A connector matches only the same colour on the touching side; an empty side matches an empty
// one, and a connector that points off the board never matches.
TEST(HexiomBoardTest, EdgesMatchTheirNeighboursFacingSides)
{
    HexiomBoard board = GeneratedBoard(1, 0.0f);
    EXPECT_EQ(CountConnectors(board), 0);
    EXPECT_TRUE(board.IsSolved());

    board.SetEdge(3, HexiomBoard::kRight, 2);
    EXPECT_FALSE(board.EdgeMatches(3, HexiomBoard::kRight));
    EXPECT_FALSE(board.EdgeMatches(4, HexiomBoard::kLeft));
    board.SetEdge(4, HexiomBoard::kLeft, 3);
    EXPECT_FALSE(board.EdgeMatches(3, HexiomBoard::kRight));
    board.SetEdge(4, HexiomBoard::kLeft, 2);
    EXPECT_TRUE(board.EdgeMatches(3, HexiomBoard::kRight));
    EXPECT_TRUE(board.IsSolved());

    board.SetEdge(4, HexiomBoard::kRight, 1);
    EXPECT_FALSE(board.EdgeMatches(4, HexiomBoard::kRight));
    EXPECT_FALSE(board.IsSolved());
}

// Generated boards are solved: every draw links two neighbours with one colour, so nothing faces
// the outline; draw 0 writes nothing and every fifth draw clears the pair it lands on.
TEST(HexiomBoardTest, GeneratedBoardsAreSolvedAndEveryFifthDrawClears)
{
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        const HexiomBoard board = GeneratedBoard(seed);
        EXPECT_TRUE(board.IsSolved());
        for (int32_t cell = 0; cell < board.GetCellCount(); ++cell) {
            for (int32_t direction = 0; direction < 6; ++direction) {
                const int32_t value = board.GetEdge(cell, direction);
                EXPECT_GE(value, 0);
                EXPECT_LE(value, 4);
                if (board.Neighbour(cell, direction) < 0) {
                    EXPECT_EQ(value, 0);
                }
            }
        }
        // One draw (index 0) leaves the board empty; two draws link one pair in colour 1.
        EXPECT_EQ(CountConnectors(GeneratedBoard(seed, DifficultyOf(1))), 0);
        const HexiomBoard one = GeneratedBoard(seed, DifficultyOf(2));
        EXPECT_EQ(CountConnectors(one), 2);
        for (const HexiomBoard::Cell& cell : one.GetCells()) {
            for (int32_t value : cell.edges) {
                EXPECT_TRUE(value == 0 || value == 1);
            }
        }
    }
    // The sixth draw, value 0, can clear a pair an earlier draw linked: some board of five draws
    // holds more connectors than the board of its first six.
    bool cleared = false;
    for (uint32_t seed = 1; seed <= 200 && !cleared; ++seed) {
        cleared = CountConnectors(GeneratedBoard(seed, DifficultyOf(6))) < CountConnectors(GeneratedBoard(seed, DifficultyOf(5)));
    }
    EXPECT_TRUE(cleared);
}

// A shuffle moves whole cells, so it keeps every cell's contents; a swap exchanges two cells,
// and the swap back solves the board again.
TEST(HexiomBoardTest, ShufflesAndSwapsMoveWholeCells)
{
    const HexiomBoard solved = GeneratedBoard(7);
    HexiomBoard shuffled = solved;
    shuffled.Shuffle();
    auto sorted = [](std::vector<HexiomBoard::Cell> cells) {
        std::sort(cells.begin(), cells.end(), [](const HexiomBoard::Cell& a, const HexiomBoard::Cell& b) {
            return a.edges < b.edges;
        });
        return cells;
    };
    EXPECT_EQ(sorted(shuffled.GetCells()), sorted(solved.GetCells()));

    // Two cells of different contents: swapped, some side no longer meets its match.
    int32_t first = -1;
    int32_t second = -1;
    for (int32_t a = 0; a < 7 && first < 0; ++a) {
        for (int32_t b = a + 1; b < 7; ++b) {
            HexiomBoard trial = solved;
            trial.Swap(a, b);
            if (!trial.IsSolved()) {
                first = a;
                second = b;
                break;
            }
        }
    }
    ASSERT_GE(first, 0);
    HexiomBoard board = solved;
    board.Swap(first, second);
    EXPECT_EQ(board.GetCells()[static_cast<size_t>(first)], solved.GetCells()[static_cast<size_t>(second)]);
    EXPECT_FALSE(board.IsSolved());
    board.Swap(second, first);
    EXPECT_TRUE(board.IsSolved());
    // Cells off the board are not swapped.
    board.Swap(first, 7);
    EXPECT_EQ(board.GetCells(), solved.GetCells());
}
