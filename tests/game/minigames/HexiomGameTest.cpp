#include <gtest/gtest.h>

#include <array>

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "game/minigames/HexiomGame.h"
#include "tests/game/minigames/MinigameTestTree.h"

using namespace KavellEngine;
using Petalwick::HexiomBoard;
using Petalwick::HexiomGame;

namespace {

constexpr float kPieceSize = 60;
// The pieces' homes: rows of 2, 3 and 2, each piece a 60 pixel box.
constexpr std::array<std::array<float, 2>, 7> kHomes = {{
    {100, 50}, {170, 50}, {65, 110}, {135, 110}, {205, 110}, {100, 170}, {170, 170},
}};
constexpr const char16_t* kConnectors[6] = {u"tl", u"l", u"bl", u"br", u"r", u"tr"};

// A board "game1" in an area whose drag bounds are the first 400 x 300 pixels.
class HexiomGameTest : public KavellTest::MinigameTest {
protected:
    void SetUp() override
    {
        MinigameTest::SetUp();
        GetThreadRandom().Seed(5);
        area = Make(Root(), u"area");
        Box(*Make(*area, u"game_bounds"), 400, 300);
        game = Make<HexiomGame>(*area, u"game1");
        for (int32_t i = 0; i < 7; ++i) {
            auto* piece = Make(*game, std::u16string(Format(u"hex%d", i).View()), kHomes[static_cast<size_t>(i)][0],
                               kHomes[static_cast<size_t>(i)][1]);
            Box(*piece, kPieceSize, kPieceSize);
            for (const char16_t* connector : kConnectors) {
                Box(*Make(*piece, connector), 4, 4, u"dot");
            }
        }
        Step();
        // The board as generated, before the game's shuffle: the same draws give it again.
        GetThreadRandom().Seed(5);
        solved.Generate(HexiomGame::kDifficulty);
    }

    Instance_Movie* Piece(int32_t i) const
    {
        return dynamic_cast<Instance_Movie*>(game->FindChildByPath(Format(u"hex%d", i)).GetAs<Instance_Base>());
    }
    float CentreX(int32_t i) const { return kHomes[static_cast<size_t>(i)][0] + kPieceSize / 2; }
    float CentreY(int32_t i) const { return kHomes[static_cast<size_t>(i)][1] + kPieceSize / 2; }
    void DragPiece(int32_t from, int32_t to) { DragFromTo(CentreX(from), CentreY(from), CentreX(to), CentreY(to)); }
    bool AtHome(int32_t i) const
    {
        return Piece(i)->GetX() == kHomes[static_cast<size_t>(i)][0] && Piece(i)->GetY() == kHomes[static_cast<size_t>(i)][1];
    }
    // Cells a and b of the board hold the other's contents than `before` did.
    static bool Swapped(const HexiomBoard& before, const HexiomBoard& after, int32_t a, int32_t b)
    {
        HexiomBoard expected = before;
        expected.Swap(a, b);
        return expected.GetCells() == after.GetCells();
    }

    Instance_Movie* area = nullptr;
    HexiomGame* game = nullptr;
    HexiomBoard solved;
};

} // namespace

// The pieces are bound in cell order at their homes; the board is a shuffle of a solved one,
// and each connector shows its value: hidden when empty, faint while it misses its match.
TEST_F(HexiomGameTest, TheBoardIsShuffledAndShown)
{
    const HexiomBoard& board = game->GetBoard();
    EXPECT_TRUE(solved.IsSolved());
    EXPECT_EQ(game->GetDraggedPiece(), -1);
    EXPECT_TRUE(game->GetInputEnabled());
    for (int32_t cell = 0; cell < 7; ++cell) {
        EXPECT_TRUE(AtHome(cell)) << cell;
        for (int32_t direction = 0; direction < 6; ++direction) {
            SCOPED_TRACE(testing::Message() << "cell " << cell << ", direction " << direction);
            const Instance_Base* connector = Piece(cell)->FindChildByPath(String(kConnectors[direction])).GetAs<Instance_Base>();
            const int32_t value = board.GetEdge(cell, direction);
            EXPECT_EQ(connector->GetVisible(), value != 0);
            if (value != 0) {
                EXPECT_EQ(connector->GetOpacity(), board.EdgeMatches(cell, direction) ? 1.0f : 0.5f);
                EXPECT_EQ(connector->GetMaterial() & 3u, 1u);
            }
        }
    }
}

// Dropping a piece on another swaps their contents, and both stand at their homes again; a drop
// on no other piece, a drag out of the area and a release outside the game swap nothing.
TEST_F(HexiomGameTest, DraggingAPieceOntoAnotherSwapsThem)
{
    HexiomBoard before = game->GetBoard();
    MoveTo(CentreX(0), CentreY(0));
    Press();
    EXPECT_EQ(game->GetDraggedPiece(), 0);
    EXPECT_EQ(Piece(0)->GetMaterial() & 3u, 1u);
    Step();
    MoveTo(CentreX(4), CentreY(4));
    Step();
    // The piece follows the pointer, centred on it.
    EXPECT_EQ(Piece(0)->GetX(), CentreX(4) - kPieceSize / 2);
    EXPECT_EQ(Piece(0)->GetY(), CentreY(4) - kPieceSize / 2);
    Release();
    EXPECT_EQ(game->GetDraggedPiece(), -1);
    EXPECT_TRUE(Swapped(before, game->GetBoard(), 0, 4));
    EXPECT_TRUE(AtHome(0));
    EXPECT_TRUE(AtHome(4));

    before = game->GetBoard();
    const struct {
        const char* what;
        float toX;
        float toY;
        bool releaseOutside;
    } misses[] = {
        {"dropped on itself", CentreX(2), CentreY(2), false},
        {"dropped between pieces", 30, 30, false},
        {"dragged out of the area", 390, 290, false},
        {"released outside the game", 380, 20, true},
    };
    for (const auto& miss : misses) {
        SCOPED_TRACE(miss.what);
        MoveTo(CentreX(2), CentreY(2));
        Press();
        Step();
        MoveTo(miss.toX, miss.toY);
        if (!miss.releaseOutside) {
            Step();
        }
        Release();
        Step();
        EXPECT_EQ(game->GetDraggedPiece(), -1);
        EXPECT_EQ(game->GetBoard().GetCells(), before.GetCells());
        EXPECT_TRUE(AtHome(2));
    }
}

// Swapping the pieces back into the generated order solves the board: the game takes no more
// input, so a solved board stays as it is.
TEST_F(HexiomGameTest, TheSwapThatSolvesTheBoardEndsTheGame)
{
    int swaps = 0;
    for (int32_t cell = 0; cell < 7 && !game->GetBoard().IsSolved(); ++cell) {
        const HexiomBoard::Cell wanted = solved.GetCells()[static_cast<size_t>(cell)];
        if (game->GetBoard().GetCells()[static_cast<size_t>(cell)] == wanted) {
            continue;
        }
        int32_t other = cell + 1;
        while (game->GetBoard().GetCells()[static_cast<size_t>(other)] != wanted) {
            ++other;
        }
        EXPECT_TRUE(game->GetInputEnabled());
        DragPiece(other, cell);
        ++swaps;
    }
    ASSERT_GT(swaps, 0);
    EXPECT_TRUE(game->GetBoard().IsSolved());
    EXPECT_FALSE(game->GetInputEnabled());

    const HexiomBoard after = game->GetBoard();
    DragPiece(0, 1);
    EXPECT_EQ(game->GetBoard().GetCells(), after.GetCells());
}
