#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>

#include "engine/core/FSLooseFiles.h"
#include "engine/core/FileManager.h"
#include "engine/core/Format.h"
#include "engine/core/TextConvert.h"
#include "game/minigames/Tangrams.h"
#include "tests/game/minigames/MinigameTestTree.h"

using namespace KavellEngine;
using Petalwick::TangramPiece;
using Petalwick::Tangrams;

namespace {

// Where the pieces' instances stand on the board, in pixels, and where the sample's outline
// wants each piece, in grid units once the file is read.
constexpr std::array<std::array<float, 2>, 6> kStarts = {{{150, 120}, {280, 120}, {150, 270}, {280, 280}, {150, 420}, {300, 440}}};
constexpr std::array<std::array<int32_t, 2>, 6> kTargets = {{{39, 20}, {36, 20}, {42, 35}, {42, 29}, {50, 29}, {42, 26}}};

// The board "logic" with its six pieces, each hit within 20 pixels of its position, inside the
// border at (40, 40), 720 x 500; the sample's outline file behind the file manager when asked.
class TangramsTest : public KavellTest::MinigameTest {
protected:
    void StartBoard(bool withFile)
    {
        if (withFile) {
            files = std::make_unique<FileManager>();
            ASSERT_TRUE(files->AddSource(std::make_unique<FSLooseFiles>(
                Utf8ToWide(std::string(KAVELL_SAMPLE_DATA) + "/input\\"), String(u"System"))));
        }
        board = Make<Tangrams>(Root(), u"logic");
        for (int32_t i = 0; i < 6; ++i) {
            auto* piece = Make(*board, std::u16string(Format(u"piece_%d", i).View()), kStarts[static_cast<size_t>(i)][0],
                               kStarts[static_cast<size_t>(i)][1]);
            Box(*piece, 40, 40)->SetPosition(-20, -20);
        }
        Box(*Make(*board, u"border", 40, 40), 720, 500);
        Step();
        board->Start();
    }

    void UseAll() { board->SetUsablePieces({true, true, true, true, true, true}); }
    const TangramPiece& Player(int32_t i) const { return board->GetPlayerPieces()[static_cast<size_t>(i)]; }
    Instance_Base* PieceInstance(int32_t i) const { return board->FindChildByPath(Format(u"piece_%d", i)).GetAs<Instance_Base>(); }
    float ScreenX(int32_t i) const { return static_cast<float>(Player(i).m_X) * 10; }
    float ScreenY(int32_t i) const { return static_cast<float>(Player(i).m_Y) * 10; }
    // Picks piece i where it stands and lets it go at a grid position.
    void DragTo(int32_t i, int32_t x, int32_t y)
    {
        DragFromTo(ScreenX(i), ScreenY(i), static_cast<float>(x) * 10, static_cast<float>(y) * 10);
    }

    std::unique_ptr<FileManager> files;
    Tangrams* board = nullptr;
};

} // namespace

// Without its file the outline stays at the first start places, and the pieces are unturned
// where their instances stand; nothing shows before it is collected.
TEST_F(TangramsTest, WithoutTheFileTheBoardKeepsItsFirstPlaces)
{
    StartBoard(false);
    EXPECT_TRUE(board->IsStarted());
    for (int32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const TangramPiece& target = board->GetTargetPieces()[static_cast<size_t>(i)];
        EXPECT_EQ(target.m_X, 8 + 13 * i);
        EXPECT_EQ(target.m_Y, 40);
        EXPECT_EQ(Player(i).m_X, static_cast<int32_t>(kStarts[static_cast<size_t>(i)][0] / 10));
        EXPECT_EQ(Player(i).m_Y, static_cast<int32_t>(kStarts[static_cast<size_t>(i)][1] / 10));
        EXPECT_EQ(Player(i).m_Rotation, 0);
        EXPECT_FALSE(Player(i).m_Usable);
        EXPECT_FALSE(PieceInstance(i)->GetVisible());
    }
    // Nothing to pick while no piece is collected.
    MoveTo(150, 120);
    Press();
    EXPECT_EQ(board->GetSelectedPiece(), Tangrams::kNoPiece);
    Release();
}

// The outline comes from the file and the pieces take their start turns; a collected piece
// shows, follows the drag in whole units and snaps to its grid place when let go.
TEST_F(TangramsTest, ACollectedPieceIsDraggedOnTheGrid)
{
    StartBoard(true);
    for (int32_t i = 0; i < 6; ++i) {
        const TangramPiece& target = board->GetTargetPieces()[static_cast<size_t>(i)];
        EXPECT_EQ(target.m_X, kTargets[static_cast<size_t>(i)][0]) << i;
        EXPECT_EQ(target.m_Y, kTargets[static_cast<size_t>(i)][1]) << i;
        EXPECT_EQ(Player(i).m_Rotation, Tangrams::kStartTurns[static_cast<size_t>(i)] / 45) << i;
    }
    board->SetUsablePieces({false, true, false, false, false, false});
    EXPECT_TRUE(PieceInstance(1)->GetVisible());
    EXPECT_FALSE(PieceInstance(0)->GetVisible());

    MoveTo(280, 120);
    Press();
    EXPECT_EQ(board->GetSelectedPiece(), 1);
    EXPECT_TRUE(Player(1).m_Lifted);
    Step();
    EXPECT_EQ(PieceInstance(1)->GetX(), 276.0f);
    MoveTo(337, 164);
    Step();
    // 5.7 and 4.4 units: the grid place takes whole units, the picture follows the pointer.
    EXPECT_EQ(Player(1).m_X, 33);
    EXPECT_EQ(Player(1).m_Y, 16);
    EXPECT_EQ(PieceInstance(1)->GetX(), 337.0f - 4);
    EXPECT_EQ(PieceInstance(1)->GetY(), 164.0f - 4);
    Release();
    EXPECT_EQ(board->GetSelectedPiece(), Tangrams::kNoPiece);
    EXPECT_FALSE(Player(1).m_Lifted);
    EXPECT_EQ(PieceInstance(1)->GetX(), 330.0f);
    EXPECT_EQ(PieceInstance(1)->GetY(), 160.0f);

    // Released where it was pressed, the piece stays picked and lifted.
    MoveTo(330, 160);
    Press();
    Step();
    Release();
    EXPECT_EQ(board->GetSelectedPiece(), 1);
    EXPECT_TRUE(Player(1).m_Lifted);
    // Let go outside the board, it is put down.
    MoveTo(330, 160);
    Press();
    MoveTo(900, 700);
    Release();
    EXPECT_EQ(board->GetSelectedPiece(), Tangrams::kNoPiece);
    EXPECT_FALSE(Player(1).m_Lifted);
    EXPECT_EQ(Player(1).m_X, 33);
}

// Each corner keeps 10 pixels inside the border, one axis at a time: a drag past the top still
// moves the piece sideways.
TEST_F(TangramsTest, TheBorderStopsOneAxisAndLetsTheOtherMove)
{
    StartBoard(true);
    UseAll();
    // Piece 0 reaches 6 units above its place: its top corner may go up to y = 5 units.
    DragFromTo(150, 120, 250, 20);
    EXPECT_EQ(Player(0).m_X, 25);
    EXPECT_EQ(Player(0).m_Y, 12);
    DragTo(0, 35, 11);
    EXPECT_EQ(Player(0).m_X, 35);
    EXPECT_EQ(Player(0).m_Y, 11);
    // Past the right and the bottom at once: nothing moves.
    DragTo(0, 200, 200);
    EXPECT_EQ(Player(0).m_X, 35);
    EXPECT_EQ(Player(0).m_Y, 11);
    EXPECT_FALSE(board->InsideBorder(Player(0), 35, 10));
    EXPECT_TRUE(board->InsideBorder(Player(0), 35, 11));
}

// Every piece laid on its place of the outline solves the puzzle: the board then takes no
// input. While a piece lies uncollected at its start, the outline is not solved.
TEST_F(TangramsTest, ThePiecesLaidOnTheOutlineSolveIt)
{
    StartBoard(true);
    board->SetUsablePieces({true, true, true, true, true, false});
    for (int32_t i = 0; i < 5; ++i) {
        DragTo(i, kTargets[static_cast<size_t>(i)][0], kTargets[static_cast<size_t>(i)][1]);
        EXPECT_EQ(Player(i).m_X, kTargets[static_cast<size_t>(i)][0]) << i;
        EXPECT_EQ(Player(i).m_Y, kTargets[static_cast<size_t>(i)][1]) << i;
    }
    EXPECT_TRUE(board->GetInputEnabled());

    UseAll();
    DragTo(5, kTargets[5][0] + 1, kTargets[5][1]);
    EXPECT_TRUE(board->GetInputEnabled());
    DragTo(5, kTargets[5][0], kTargets[5][1]);
    EXPECT_FALSE(board->GetInputEnabled());

    // Started once: a later start leaves the board as it is.
    board->Start();
    EXPECT_EQ(Player(5).m_X, kTargets[5][0]);
}
