#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Instance_Movie.h"
#include "game/scenes/Board.h"
#include "game/scenes/ItemCell.h"
#include "game/scenes/ItemCombination.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/PuzzleItem.h"
#include "game/scenes/PuzzlePanel.h"
#include "game/shell/SceneInfo.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TempFolder.h"

using KavellEngine::Instance_Base;
using KavellEngine::String;
using KavellTest::GameDriver;
using Petalwick::PuzzlePanel;

namespace {

using Strings = std::vector<std::string>;

const std::string kPanel = "lobby_storeroom.ISpyPanel_esc";

// The storeroom, the lobby's scene at level 4, entered from the map and taking clicks.
bool EnterStoreroom(GameDriver& game)
{
    return game.EnterScene("lobby") && game.GetBoard()->GetScene()->m_Name == u"lobby_storeroom_1" &&
           game.StepUntil([&] { return game.GetBoard()->IsInputReady(); }, 600);
}

PuzzlePanel& Inventory(GameDriver& game)
{
    return *dynamic_cast<PuzzlePanel*>(game.GetBoard()->GetPanel());
}

// The ids the cells hold, "-" for an empty one.
Strings Carried(GameDriver& game)
{
    Strings ids;
    for (const Petalwick::ItemCell* cell : Inventory(game).GetCells()) {
        ids.push_back(cell->GetItem() ? cell->GetItem()->GetId().ToUtf8() : "-");
    }
    return ids;
}

void Centre(GameDriver& game, const std::string& path, int& x, int& y)
{
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    game.Find(path)->GetBounds(left, top, right, bottom);
    x = static_cast<int>((left + right) / 2);
    y = static_cast<int>((top + bottom) / 2);
}

void HoverCell(GameDriver& game, int number)
{
    int x = 0;
    int y = 0;
    Centre(game, kPanel + ".list.cell_" + std::to_string(number), x, y);
    game.MoveMouse(x, y);
    game.Step(3);
}

bool IsShown(GameDriver& game, const std::string& path)
{
    const Instance_Base* instance = game.Find(path);
    return instance && instance->GetVisible();
}

class PuzzlePanelPlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.SeedStore({{.name = "Ann", .level = 4, .tutorialBalloons = false}}, "Ann");
        ASSERT_TRUE(game.StartOnMap());
        ASSERT_TRUE(EnterStoreroom(game));
    }

    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
};

} // namespace

// What the player carries is in the cells again when the storeroom is entered after a restart:
// the candle and the ribbon in their cells, the oily rag made of the oil can and the rag with
// both its parts showing, and nothing of it back in the room.
TEST_F(PuzzlePanelPlayTest, TheInventoryIsRestoredFromTheSave)
{
    ASSERT_TRUE(game.ClickOpaque("lobby_storeroom.candle"));
    ASSERT_TRUE(game.ClickOpaque("lobby_storeroom.ribbon"));
    ASSERT_TRUE(game.ClickOpaque("lobby_storeroom.oil_can"));
    ASSERT_TRUE(game.ClickCentre("lobby_storeroom.toolbox"));
    game.Step(2);
    ASSERT_TRUE(game.ClickOpaque("lobby_storeroom.toolbox_popup.rag"));
    game.Step(60);
    // Taken, the rag is no longer in the toolbox.
    EXPECT_EQ(game.FindMovie("lobby_storeroom.toolbox_popup.rag")->GetFrame(), 1u);
    ASSERT_TRUE(game.ClickCentre("lobby_storeroom.toolbox_popup.frame.cross"));
    game.Step(2);
    int fromX = 0;
    int fromY = 0;
    int toX = 0;
    int toY = 0;
    Centre(game, kPanel + ".list.rag_cell_4", fromX, fromY);
    Centre(game, kPanel + ".list.cell_3", toX, toY);
    game.Drag(fromX, fromY, toX, toY);
    game.Step(2);
    ASSERT_EQ(Carried(game), (Strings{"candle", "ribbon", "oil_can_group", "-", "-", "-"}));
    game.Close();

    GameDriver again(user.Path());
    ASSERT_TRUE(again.StartOnMap());
    ASSERT_TRUE(EnterStoreroom(again));
    EXPECT_EQ(Carried(again), (Strings{"candle", "ribbon", "oil_can_group", "-", "-", "-"}));
    auto* oilyRag = dynamic_cast<Petalwick::ItemCombination*>(Inventory(again).GetCells()[2]->GetItem());
    ASSERT_NE(oilyRag, nullptr);
    EXPECT_TRUE(oilyRag->IsComplete());
    EXPECT_EQ(oilyRag->GetUsesLeft(), 2);
    EXPECT_TRUE(IsShown(again, kPanel + ".list.oily_rag_cell_3.oil_part"));
    EXPECT_TRUE(IsShown(again, kPanel + ".list.oily_rag_cell_3.rag_part"));
    EXPECT_TRUE(IsShown(again, kPanel + ".list.candle_cell_1"));
    EXPECT_FALSE(IsShown(again, "lobby_storeroom.candle"));
    EXPECT_FALSE(IsShown(again, "lobby_storeroom.oil_can"));
    HoverCell(again, 3);
    EXPECT_EQ(again.GetBoard()->GetPanel()->GetMessageText1(), u"An oily rag");
}

// The message bar slides in with what a cell holds and out again at a click on the panel.
TEST_F(PuzzlePanelPlayTest, AClickOnThePanelSlidesTheMessageBarOut)
{
    ASSERT_TRUE(game.ClickOpaque("lobby_storeroom.candle"));
    auto* bar = game.FindMovie(kPanel + ".messages");
    ASSERT_NE(bar, nullptr);
    HoverCell(game, 1);
    EXPECT_EQ(game.GetBoard()->GetPanel()->GetMessageText1(), u"A candle");
    ASSERT_TRUE(game.StepUntil([&] { return !bar->GetPlaying(); }, 120));
    const uint32_t shown = bar->GetFrame();
    ASSERT_NE(shown, 0u);

    // A press on the panel below the cells, where nothing answers it but the panel.
    int x = 0;
    int y = 0;
    Centre(game, kPanel + ".list.cell_5", x, y);
    game.Click(x, y + 80);
    EXPECT_TRUE(bar->GetPlaying());
    game.Step(3);
    EXPECT_LT(bar->GetFrame(), shown);
    ASSERT_TRUE(game.StepUntil([&] { return bar->GetFrame() == 0; }, 120));
}

// Let go over the panel's background, a carried thing goes back to its cell.
TEST_F(PuzzlePanelPlayTest, AnItemDroppedOnThePanelsBackgroundGoesBackToItsCell)
{
    ASSERT_TRUE(game.ClickOpaque("lobby_storeroom.candle"));
    const Instance_Base* candle = game.Find(kPanel + ".list.candle_cell_1");
    ASSERT_NE(candle, nullptr);
    const float homeX = candle->GetX();
    const float homeY = candle->GetY();
    int fromX = 0;
    int fromY = 0;
    int x = 0;
    int y = 0;
    Centre(game, kPanel + ".list.candle_cell_1", fromX, fromY);
    Centre(game, kPanel + ".list.cell_5", x, y);
    game.Drag(fromX, fromY, x, y + 80);
    game.Step(2);
    EXPECT_EQ(game.GetBoard()->GetHeldItem(), nullptr);
    EXPECT_FLOAT_EQ(candle->GetX(), homeX);
    EXPECT_FLOAT_EQ(candle->GetY(), homeY);
    EXPECT_EQ(Carried(game), (Strings{"candle", "-", "-", "-", "-", "-"}));
}

// The toolbox's note shows in front of the room, below the close-up, once the rag is out, and
// goes with the close-up.
TEST_F(PuzzlePanelPlayTest, TheToolboxsNoteShowsBelowItsCloseUpWhileItIsOpen)
{
    ASSERT_TRUE(game.ClickCentre("lobby_storeroom.toolbox"));
    game.Step(2);
    ASSERT_TRUE(game.ClickOpaque("lobby_storeroom.toolbox_popup.rag"));
    game.MoveMouse(1010, 20);
    game.Step(60);
    const KavellTest::SampleImage note("lobby_storeroom/images/cabinet_note.png");
    const KavellTest::SampleImage room("lobby_storeroom/images/backroom.png");
    // The note lies at (752, 600); a point of its paper left of its words.
    constexpr int kX = 752 + 12;
    constexpr int kY = 600 + 55;
    KavellTest::CheckPixels(game.Capture(), {{kX, kY, KavellTest::Rgb(note.At(12, 55)), "the note's paper"}});
    ASSERT_TRUE(game.ClickCentre("lobby_storeroom.toolbox_popup.frame.cross"));
    game.MoveMouse(1010, 20);
    game.Step(20);
    KavellTest::CheckPixels(game.Capture(), {{kX, kY, KavellTest::Rgb(room.At(kX, kY)), "the floor once the note is gone"}});
}

// The panel's map button takes the player from the storeroom back to the map.
TEST_F(PuzzlePanelPlayTest, TheMapButtonLeavesTheSceneForTheMap)
{
    Inventory(game).OnMapButton();
    ASSERT_TRUE(game.StepUntil([&] { return game.MapRuns(); }, 300));
    EXPECT_EQ(game.GetBoard(), nullptr);
}
