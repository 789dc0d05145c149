#include <gtest/gtest.h>

#include "game/scenes/PipePieces.h"

using namespace Petalwick;

// Straight pipes alternate, the elbows, tees and closed ends go round in fours, and nothing
// else turns: it becomes 0.
TEST(PipePiecesTest, AQuarterTurnOfEachState)
{
    const struct {
        int32_t state;
        int32_t turned;
    } cases[] = {{1, 2},  {2, 1},  {3, 4},  {4, 5},   {5, 6}, {6, 3},  {7, 8},   {10, 7},
                 {11, 12}, {13, 14}, {14, 11}, {0, 0}, {15, 0}, {-1, 0}, {1000, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(RotatePipeState(c.state), c.turned) << c.state;
    }
    // Four turns bring every piece of the target back.
    for (int32_t state : PipesTarget()) {
        EXPECT_EQ(RotatePipeState(RotatePipeState(RotatePipeState(RotatePipeState(state)))), state);
        EXPECT_GE(state, 0);
        EXPECT_LT(state, kPipeStateCount);
    }
}

// Only "change_pipe_frame_" and an index of one of the 35 pieces names a piece.
TEST(PipePiecesTest, AClickEventNamesAPieceOfTheGrid)
{
    const struct {
        const char16_t* event;
        int32_t index;
    } cases[] = {
        {u"change_pipe_frame_14", 14},  {u"change_pipe_frame_0", 0},   {u"change_pipe_frame_34", 34},
        {u"change_pipe_frame_35", -1},  {u"change_pipe_frame_-1", -1}, {u"change_pipe_frame_", -1},
        {u"change_pipe_frame_3x", -1},  {u"change_pipe_frame_1_2", -1}, {u"change_pipe_frame_99999999999", -1},
        {u"change_pipes_frame_3", -1},  {u"SOLVED", -1},               {u"", -1},
    };
    for (const auto& c : cases) {
        int32_t index = -1;
        const bool named = ParsePipeClickEvent(KavellEngine::String(c.event), index);
        EXPECT_EQ(named, c.index >= 0) << KavellEngine::String(c.event).ToUtf8();
        EXPECT_EQ(index, c.index) << KavellEngine::String(c.event).ToUtf8();
    }
}
