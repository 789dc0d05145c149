#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Format.h"
#include "engine/scene/Button.h"
#include "game/minigames/Pipes.h"
#include "tests/game/minigames/MinigameTestTree.h"

using namespace KavellEngine;
using Petalwick::Pipes;

namespace {

// A grid of 5 x 5 buttons, 40 pixels each, whose "label" movies have a frame for each state.
class PipesTest : public KavellTest::MinigameTest {
protected:
    void SetUp() override
    {
        MinigameTest::SetUp();
        LoadDefinitions("<Definition type='movie' name='PipeLabel' length='15' fps='60'/>"
                        "<Definition type='movie' name='PipeCell' length='3' fps='60'/>");
        pipes = Make<Pipes>(Root(), u"safe_alarm_logic");
        for (int32_t row = 0; row < 5; ++row) {
            for (int32_t column = 0; column < 5; ++column) {
                auto* cell = Make<Button>(*pipes, std::u16string(Format(u"pipe_%d_%d", row, column).View()),
                                          40.0f * static_cast<float>(column), 40.0f * static_cast<float>(row), "PipeCell");
                Box(*cell, 40, 40);
                Make(*cell, u"label", 0, 0, "PipeLabel", nullptr);
            }
        }
        Step();
    }

    uint32_t LabelFrame(int32_t row, int32_t column) const
    {
        return dynamic_cast<Instance_Movie*>(
                   pipes->FindChildByPath(Format(u"pipe_%d_%d.label", row, column)).GetAs<Instance_Base>())
            ->GetFrame();
    }

    Pipes* pipes = nullptr;
};

} // namespace

// State i shows on the label of the button of row i / 5 and column i mod 5.
TEST_F(PipesTest, StatesShowOnTheirCellsLabels)
{
    std::vector<int32_t> states(25);
    for (size_t i = 0; i < states.size(); ++i) {
        states[i] = static_cast<int32_t>(i % 15);
    }
    EXPECT_EQ(pipes->SetPieceStates(states), 25);
    EXPECT_EQ(LabelFrame(1, 2), 7u);
    EXPECT_EQ(LabelFrame(2, 4), 14u);
    EXPECT_EQ(LabelFrame(4, 4), 9u);
    // A shorter list leaves the cells after it as they were.
    EXPECT_EQ(pipes->SetPieceStates({3, 3}), 2);
    EXPECT_EQ(LabelFrame(0, 1), 3u);
    EXPECT_EQ(LabelFrame(1, 2), 7u);
}

// A button stands for the piece of its row and column; names of any other form stand for none.
TEST_F(PipesTest, AButtonNamesItsPiece)
{
    const struct {
        const char16_t* name;
        int32_t index;
    } cases[] = {
        {u"pipe_2_4", 14}, {u"pipe_1_2", 7}, {u"pipe_0_0", 0}, {u"pipe_6_4", 34}, {u"pipe_0x1_0", 5},
        {u"pipe_0_5", -1}, {u"pipe_-1_0", -1}, {u"pipe_1_-1", -1}, {u"pipe_a_1", -1}, {u"pipe_1", -1},
        {u"pipe_1_2_3", -1}, {u"pip_1_2", -1}, {u"pipe_1_2x", -1}, {u"pipe_99999999_1", -1},
    };
    for (const auto& c : cases) {
        int32_t index = -1;
        EXPECT_EQ(Pipes::PieceOfButtonName(String(c.name), index), c.index >= 0) << String(c.name).ToUtf8();
        EXPECT_EQ(index, c.index) << String(c.name).ToUtf8();
    }
    EXPECT_EQ(Pipes::MakeClickEvent(14), String(u"change_pipe_frame_14"));
}
