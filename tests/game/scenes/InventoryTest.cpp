/*
 * Runs an inventory panel of six cells, four of them allowed, through taking, refusing, combining,
 * using and dragging items. The markup strings supply the movies, the classes behind them and the
 * puzzle; the fixture loads them in that order, builds the panel on the board and fits it to the
 * scene. The tests then act on the panel, its cells or the puzzle's zones directly and read the
 * outcome from three places: the ids in the cells, the items' states and the calls the board has
 * recorded. Those calls pile up until they are taken, so tests that check them first throw away
 * the ones their preparation caused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scenes/ItemCell.h"
#include "game/scenes/ItemCombination.h"
#include "game/scenes/ItemView.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/PopupFrame.h"
#include "game/scenes/PuzzleItem.h"
#include "game/scenes/PuzzlePanel.h"
#include "tests/game/scenes/PuzzleFixture.h"
#include "tests/game/scenes/RecordingPanel.h"

using namespace KavellEngine;
using namespace Petalwick;

namespace {

// Widens the digits one by one into UTF-16, which is enough because std::to_string gives nothing
// but ASCII for an int.
std::u16string Number(int value)
{
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

// Places one named child at (x, y), unscaled: the last two numbers of the transform are the
// offset. The names go into the markup unescaped, so they must hold no quotes or angle brackets.
std::u16string Entry(const std::u16string& name, const std::u16string& definition, int x, int y)
{
    return u"<Instance type='library' instancename='" + name + u"' definition='" + definition +
           u"' depth='1' create='0' death='8' regx='0' regy='0'><Frame alpha='100' transform='1 0 0 1 " + Number(x) +
           u" " + Number(y) + u"'/></Instance>";
}

// Six cells in a column of the panel's list, and the pictures of the scene "test", the
// combination's with a child per part.
std::u16string InventoryDefinitions()
{
    std::u16string cells;
    // The names count from 1 while the fixture's Cell() counts from 0: Cell(0) is cell_1 at y = 60
    // and Cell(5) is cell_6 at y = 360.
    for (int number = 1; number <= 6; ++number) {
        cells += Entry(u"cell_" + Number(number), u"inventory_cell", 20, 60 * number);
    }
    // The explicit string at the front makes each + a concatenation. The cell's movie needs its
    // length of 5, since a cell that is off is expected to stand at frame 4. Pictures are named
    // view, underscore, scene: the view "oil" in the scene "test" is oil_test.
    return std::u16string(u"<library><Definition type='movie' name='inventory_cell' length='5' fps='30'/>") +
           u"<Definition type='movie' name='inventory_list' length='1' fps='30'>" + cells +
           u"</Definition><Definition type='movie' name='inventory_panel' length='2' fps='30'>" +
           Entry(u"list", u"inventory_list", 0, 0) +
           u"</Definition>"
           u"<Definition type='movie' name='oil_test' length='1' fps='30'/>"
           u"<Definition type='movie' name='rag_test' length='1' fps='30'/>"
           u"<Definition type='movie' name='key_test' length='1' fps='30'/>"
           u"<Definition type='movie' name='part_test' length='1' fps='30'/>"
           u"<Definition type='movie' name='oily_rag_test' length='1' fps='30'>" +
           Entry(u"oil_part", u"part_test", 0, 0) + Entry(u"rag_part", u"part_test", 20, 0) + u"</Definition></library>";
}

// Ties the two movies to their C++ classes. Without the first entry the cast to PuzzlePanel in
// SetUp would give null, and the names must match those in InventoryDefinitions().
const char16_t kInventoryMeta[] =
    u"<meta><Definition name='inventory_panel'><Nuggets><MovieClassNugget><MovieClassName>PuzzlePanel</MovieClassName>"
    u"</MovieClassNugget></Nuggets></Definition><Definition name='inventory_cell'><Nuggets><MovieClassNugget>"
    u"<MovieClassName>ItemCell</MovieClassName></MovieClassNugget></Nuggets></Definition></meta>";

// The zone "key" gives the item key4, not the item that is also called key. The oil alone states a
// number of uses, 2. The views oil_part and rag_part must be the names of the children in
// oily_rag_test, as each shows one part of the combination.
const char* const kInventoryPuzzle = R"(<PUZZLE name="inventory">
    <POPUP id="closeup_popup" external="true" frame="1"><FRAME number="1">
        <ACTIVE_ZONE id="drawer" type="use" item_id="oil"/>
        <ACTIVE_ZONE id="lever" type="use" item_id="oily_rag"/>
        <ACTIVE_ZONE id="key" type="click"><ACTION take="key4"/><ACTION event="disable_zone" target="this"/></ACTIVE_ZONE>
    </FRAME></POPUP>
    <ITEM id="oil" type="use" view="oil" state="in_scene" use_left="2"><MESSAGE text1="Lamp oil" text2="a little"/></ITEM>
    <ITEM id="rag" type="use" view="rag" state="in_scene"/>
    <ITEM id="key" type="use" view="key" state="in_scene"/>
    <ITEM id="key2" type="use" view="key" state="in_scene"/>
    <ITEM id="key3" type="use" view="key" state="in_scene"/>
    <ITEM id="key4" type="use" view="key" state="in_scene"/>
    <ITEM_COMBINATION_DEFINITION id="oily_rag" type="use" view="oily_rag">
        <ITEM id="oil" view="oil_part"/><ITEM id="rag" view="rag_part"/>
        <MESSAGE1 text1="An oily rag" text2=""/><MESSAGE2 text1="Half a rag" text2=""/>
    </ITEM_COMBINATION_DEFINITION>
</PUZZLE>)";

class InventoryTest : public PetalwickTest::PuzzleFixture {
protected:
    void SetUp() override
    {
        // The base comes first: the library, board and scene used below are its own.
        PuzzleFixture::SetUp();
        const std::u16string definitions = InventoryDefinitions();
        ASSERT_TRUE(
            PetalwickTest::LoadDefinitions(*ui.GetDefinitionLibrary(), data.cache, definitions.c_str(), kInventoryMeta));
        // Set before SetupForScene(), so the limit is in place when the panel is fitted to the
        // scene.
        scene.m_MaxInventory = 4;
        // The rag lies in the scene.
        ASSERT_TRUE(board->CreateChild(String(u"oil_test"), String(u"rag"), nullptr).IsValid());
        // Loaded once the rag's movie is on the board. No other item gets a movie there, so the
        // rag is the one the scene click test can point at.
        ASSERT_TRUE(LoadFile(kInventoryPuzzle));
        panel = dynamic_cast<PuzzlePanel*>(
            board->CreateChild(String(u"inventory_panel"), String(u"inventory_panel"), nullptr).GetAs<Instance_Base>());
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the
        // panel without checking it.
        ASSERT_NE(panel, nullptr);
        panel->SetPuzzleBoard(board);
        board->sidePanel = panel;
        Step();
        ASSERT_EQ(panel->GetCells().size(), 6u);
        panel->SetupForScene();
        GetPuzzle()->InitializePopups();
        // Drops whatever the preparation recorded, so each test starts from an empty list.
        board->TakeCalls();
    }
    // The result is dereferenced at once, so the id must be one the puzzle holds.
    PuzzleItem& Item(const char16_t* id) const { return *GetPuzzle()->FindItem(id); }
    ItemCell& Cell(size_t index) const { return *panel->GetCells()[index]; }
    // The ids the cells hold, "-" for an empty one.
    std::vector<std::string> Held() const
    {
        // These are item ids, not view names: a finished oily rag reads "oil_group" here, though
        // its picture is oily_rag_cell_1.
        std::vector<std::string> ids;
        for (const ItemCell* cell : panel->GetCells()) {
            ids.push_back(cell->GetItem() ? cell->GetItem()->GetId().ToUtf8() : "-");
        }
        return ids;
    }
    // The item in that cell is dragged and dropped on the other cell.
    void DragOnto(size_t from, size_t to)
    {
        ItemView* view = Cell(from).GetView();
        // This leaves the helper alone; the calling test goes on and fails at its next check.
        ASSERT_NE(view, nullptr);
        view->OnDragStart();
        // The drop is a press and a release sent straight to the target cell, while the board
        // still holds the dragged item. No pointer position is involved.
        Cell(to).OnMouseDown(Cell(to).GetHandle(), 0);
        Cell(to).OnMouseUp(Cell(to).GetHandle(), 0);
    }

    PuzzlePanel* panel = nullptr;
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(InventoryTest, TakenItemsFillTheFirstFreeCellsTheSceneAllows)
{
    for (const char16_t* id : {u"oil", u"key", u"key2", u"key3"}) {
        // Asked before each of the four adds, so the last free cell must still count as room.
        EXPECT_TRUE(panel->HasRoom());
        panel->AddItem(&Item(id));
    }
    EXPECT_EQ(Held(), (Strings{"oil", "key", "key2", "key3", "-", "-"}));
    EXPECT_EQ(Item(u"oil").GetState(), kInInventory);
    EXPECT_EQ(Item(u"oil").GetInventoryCell(), &Cell(0));
    // A capacity of 4: the fifth item finds no cell and keeps its state.
    EXPECT_FALSE(panel->HasRoom());
    panel->AddItem(&Item(u"key4"));
    EXPECT_EQ(Held(), (Strings{"oil", "key", "key2", "key3", "-", "-"}));
    EXPECT_EQ(Item(u"key4").GetState(), kInScene);
    // Cells 5 and 6 stay off, also when the panel is made interactive again.
    panel->SetInteractive(false);
    panel->SetInteractive(true);
    EXPECT_TRUE(Cell(3).IsActive());
    EXPECT_FALSE(Cell(4).IsActive());
    EXPECT_FALSE(Cell(5).IsActive());
    EXPECT_EQ(Cell(4).GetFrame(), 4u);
}

TEST_F(InventoryTest, AFullInventoryLeavesAClickedItemInTheScene)
{
    for (const char16_t* id : {u"oil", u"key", u"key2", u"key3"}) {
        panel->AddItem(&Item(id));
    }
    // Filling the cells has recorded calls of its own, which would spoil the check for an empty
    // list below.
    board->TakeCalls();
    // The rag's movie is empty, so it is given a box whose centre the pointer can be put on.
    GiveBox("rag", 20, 10);
    PuzzleItem& rag = Item(u"rag");
    ASSERT_TRUE(rag.IsOnScene());
    auto* picture = rag.GetInstance().GetAs<Instance_Base>();
    ASSERT_NE(picture, nullptr);
    PointAt(static_cast<int>(BoxOf(*picture).CentreX()), static_cast<int>(BoxOf(*picture).CentreY()));
    // The click is the item's, and it stays where it lies.
    EXPECT_TRUE(GetPuzzle()->OnSceneClick());
    EXPECT_TRUE(rag.IsOnScene());
    EXPECT_TRUE(picture->GetVisible());
    EXPECT_EQ(rag.GetState(), kInScene);
    EXPECT_TRUE(board->TakeCalls().empty());
    // Room again: the rag leaves the scene for the freed cell.
    Cell(1).SetItem(nullptr);
    // The pointer has not moved, so the same click now succeeds because of the freed cell alone.
    // The rag lands where the key was, at index 1, not at the end.
    EXPECT_TRUE(GetPuzzle()->OnSceneClick());
    EXPECT_FALSE(rag.IsOnScene());
    EXPECT_FALSE(picture->GetVisible());
    EXPECT_EQ(Held(), (Strings{"oil", "rag", "key2", "key3", "-", "-"}));
    // Just the first call is compared; calls recorded after it do not matter here.
    EXPECT_EQ(board->TakeCalls().front(), "Inventory+ rag");
}

TEST_F(InventoryTest, AFullInventoryLeavesAnItemInItsPopupZone)
{
    for (const char16_t* id : {u"oil", u"key", u"key2", u"key3"}) {
        panel->AddItem(&Item(id));
    }
    PopupActiveZone& zone = *GetPuzzle()->FindActiveZone(u"key", false);
    // The click is the zone's, and nothing of it runs: the zone stays, its take undone.
    EXPECT_TRUE(zone.Click());
    EXPECT_FALSE(zone.IsDisabled());
    // An action left marked complete could not be told from one that ran; unmarked, the take is
    // still to be done when the zone is clicked again.
    EXPECT_FALSE(zone.GetActions()[0]->m_Complete);
    EXPECT_EQ(Item(u"key4").GetState(), kInScene);
    Cell(2).SetItem(nullptr);
    EXPECT_TRUE(zone.Click());
    EXPECT_TRUE(zone.IsDisabled());
    // The freed cell at index 2 held key2 and now holds key4, which shows that the second click
    // ran the take as well as the disabling.
    EXPECT_EQ(Held(), (Strings{"oil", "key", "key4", "key3", "-", "-"}));
}

TEST_F(InventoryTest, TheFirstItemTakenAndTheFirstTwoThatCombineEachHaveABalloon)
{
    panel->AddItem(&Item(u"key"));
    panel->AddItem(&Item(u"oil"));
    panel->AddItem(&Item(u"rag"));
    // The whole list is compared, so order and repeats count. The combining balloon comes last, as
    // the rag is the oil's partner and the key is nobody's.
    EXPECT_EQ(board->TakeCalls(), (Strings{"Balloon Game_FirstItemCollectedBalloon 140,200 40",
                                           "Balloon Game_FirstItemCollectedBalloon 140,200 40",
                                           "Balloon Game_CombinedItemsBalloon -1,-1 40"}));
    // Each cell's picture is made from the item's view and the scene's package, named after the
    // view and the cell.
    EXPECT_EQ(Cell(1).GetView()->GetName(), u"oil_cell_2");
    EXPECT_EQ(Cell(1).GetView()->GetCell(), &Cell(1));
}

TEST_F(InventoryTest, AnItemDroppedOnItsPartnerCombinesAndOnAnythingElseGoesHome)
{
    panel->AddItem(&Item(u"oil"));
    panel->AddItem(&Item(u"key"));
    panel->AddItem(&Item(u"rag"));
    board->TakeCalls();
    // Onto an unrelated item: back home, held no more.
    ItemView* keyView = Cell(1).GetView();
    const float homeX = keyView->GetX();
    // Moved well away first, so that being back at homeX proves a return and not merely that
    // nothing happened.
    static_cast<Instance_Base*>(keyView)->SetPosition(500.0f, 500.0f);
    DragOnto(1, 0);
    EXPECT_EQ(board->heldItem, nullptr);
    EXPECT_FLOAT_EQ(Cell(1).GetView()->GetX(), homeX);
    EXPECT_EQ(Held(), (Strings{"oil", "key", "rag", "-", "-", "-"}));
    // Onto its own cell: nothing but home.
    DragOnto(0, 0);
    EXPECT_EQ(Held(), (Strings{"oil", "key", "rag", "-", "-", "-"}));

    // The rag dropped on the oil: a combination in the oil's cell, the rag's cell freed.
    DragOnto(2, 0);
    EXPECT_EQ(board->heldItem, nullptr);
    // The new id comes from the item dropped on: the rag onto "oil" gives "oil_group".
    EXPECT_EQ(Held(), (Strings{"oil_group", "key", "-", "-", "-", "-"}));
    auto* rag = dynamic_cast<ItemCombination*>(Cell(0).GetItem());
    ASSERT_NE(rag, nullptr);
    EXPECT_TRUE(rag->IsComplete());
    // The parts stay items of the puzzle and can still be found by id; their state tells that they
    // are now inside a combination.
    EXPECT_EQ(Item(u"oil").GetState(), kInGroup);
    EXPECT_EQ(Item(u"rag").GetState(), kInGroup);
    EXPECT_EQ(Cell(0).GetView()->GetName(), u"oily_rag_cell_1");
    // Both parts show in the combination's picture.
    EXPECT_TRUE(Cell(0).GetView()->FindDescendant(u"oil_part").GetAs<Instance_Base>()->GetVisible());
    EXPECT_TRUE(Cell(0).GetView()->FindDescendant(u"rag_part").GetAs<Instance_Base>()->GetVisible());
}

TEST_F(InventoryTest, ACombinationAbsorbingAnotherLeavesNothingPointingAtIt)
{
    // Two unfinished combinations of one definition, the second held as it is dropped.
    auto first = std::make_unique<ItemCombination>(*GetPuzzle(), u"first_group");
    auto second = std::make_unique<ItemCombination>(*GetPuzzle(), u"second_group");
    for (ItemCombination* made : {first.get(), second.get()}) {
        made->CreateView(*board);
        made->SetDefinition(GetPuzzle()->FindDefinition(u"oily_rag"));
        made->SetState(kInInventory);
    }
    // One part of the two goes into each, so neither is complete and together they make a whole
    // oily rag.
    first->Accepts(Item(u"oil"));
    second->Accepts(Item(u"rag"));
    // Taken before the moves below, which hand ownership to the puzzle and leave both unique_ptrs
    // empty.
    ItemCombination* kept = first.get();
    ItemCombination* absorbed = second.get();
    GetPuzzle()->AddItem(std::move(first));
    GetPuzzle()->AddItem(std::move(second));
    panel->AddItem(kept);
    panel->AddItem(absorbed);
    ASSERT_EQ(Held(), (Strings{"first_group", "second_group", "-", "-", "-", "-"}));
    DragOnto(1, 0);
    EXPECT_EQ(board->heldItem, nullptr);
    EXPECT_EQ(Held(), (Strings{"first_group", "-", "-", "-", "-", "-"}));
    EXPECT_TRUE(kept->IsComplete());
    // The checks after the drop read the kept combination and the cells, never the absorbed
    // pointer, whose object need not outlive the merge.
    EXPECT_EQ(Cell(1).GetView(), nullptr);
}

TEST_F(InventoryTest, AnItemOfTwoUsesUsedOnceMovesToTheFirstFreeCell)
{
    panel->AddItem(&Item(u"key"));
    panel->AddItem(&Item(u"oil"));
    // Frees the cell before the oil's, so a move to the first free cell can be seen: the oil goes
    // from index 1 to index 0.
    Cell(0).SetItem(nullptr);
    board->TakeCalls();
    PopupActiveZone& drawer = *GetPuzzle()->FindActiveZone(u"drawer", false);
    EXPECT_TRUE(drawer.UseItem(Item(u"oil")));
    EXPECT_EQ(Item(u"oil").GetUsesLeft(), 1);
    EXPECT_EQ(Held(), (Strings{"oil", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(Item(u"oil").GetState(), kInInventory);
    // The second use brings the count from 1 to 0, so the oil leaves its cell and is used up
    // instead of moving again.
    EXPECT_TRUE(drawer.UseItem(Item(u"oil")));
    EXPECT_EQ(Held(), (Strings{"-", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(Item(u"oil").GetState(), kInUsed);
    // An item the zone does not ask for is of no use to it.
    EXPECT_FALSE(GetPuzzle()->FindActiveZone(u"lever", false)->UseItem(Item(u"key")));
}

TEST_F(InventoryTest, ADisabledCellAndTheCASSceneAllowNoDrag)
{
    panel->AddItem(&Item(u"oil"));
    panel->AddItem(&Item(u"key"));
    Cell(1).SetEnabled(false);
    EXPECT_FALSE(Cell(1).GetView()->GetDragEnabled());
    // A press on a disabled cell must leave no trace: not pressed, and still at the frame of a
    // cell that is off.
    Cell(1).OnMouseDown(Cell(1).GetHandle(), 0);
    EXPECT_FALSE(Cell(1).IsPressed());
    EXPECT_EQ(Cell(1).GetFrame(), 4u);

    profile.SetCASScene(true, &scene);
    ItemView& oil = *Cell(0).GetView();
    oil.OnDragStart();
    EXPECT_EQ(board->heldItem, nullptr);
    profile.SetCASScene(false, nullptr);
    // The same view and the same call as before, with just the profile's flag cleared, so the flag
    // alone was what held the drag back.
    oil.OnDragStart();
    EXPECT_EQ(board->heldItem, &Item(u"oil"));
}
