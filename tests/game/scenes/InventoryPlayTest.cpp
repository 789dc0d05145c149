#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Audio.h"
#include "game/scenes/Board.h"
#include "game/scenes/CASPopup.h"
#include "game/scenes/ItemCell.h"
#include "game/scenes/ItemCombination.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/PopupCondition.h"
#include "game/scenes/PopupFrame.h"
#include "game/scenes/PopupPanel.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/PuzzleItem.h"
#include "game/scenes/PuzzlePanel.h"
#include "game/scenes/ScenePopup.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/ProfileInfo.h"
#include "game/shell/SceneInfo.h"
#include "tests/game/scenes/plays/PuzzleMoves.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TempFolder.h"

using KavellEngine::String;
using KavellTest::GameDriver;
using Petalwick::Board;
using Petalwick::Puzzle;
using Petalwick::PuzzleItem;
using Petalwick::PuzzlePanel;
using KavellTest::CloseCloseUp;
using KavellTest::DragOnto;
using KavellTest::OpenCloseUp;

namespace {

using Strings = std::vector<std::string>;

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

std::string Cell(int number)
{
    return "lobby_storeroom.ISpyPanel_esc.list.cell_" + std::to_string(number);
}

bool IsPlaying(const char16_t* sound)
{
    return KavellEngine::Audio::Get()->IsSoundPlaying(String(sound));
}

PuzzleItem& Item(GameDriver& game, const char16_t* id)
{
    return *game.GetBoard()->GetPuzzle()->FindItem(String(id));
}

} // namespace

// The storeroom played with its inventory, whose four cells the scene allows: what is taken fills
// the cells, a full inventory leaves the oil can where it lies, the key opens the door from its
// cell, the rag dropped on the oil can makes an oily rag that lights the lamp and oils the hinge,
// its two uses, and the two done, a rule sets a story flag whose rule lets the guest's question
// come; its second page's answer pays 200, and the open door wins the scene.
TEST(InventoryPlayTest, TheStoreroomIsPlayedWithTheInventory)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    game.SeedStore({{.name = "Ann", .level = 4, .tutorialBalloons = false}}, "Ann");
    ASSERT_TRUE(game.StartOnMap());
    ASSERT_TRUE(EnterStoreroom(game));
    Board& room = *game.GetBoard();
    Puzzle& puzzle = *room.GetPuzzle();
    ASSERT_NE(dynamic_cast<PuzzlePanel*>(room.GetPanel()), nullptr);
    ASSERT_EQ(Inventory(game).GetCells().size(), 6u);
    EXPECT_EQ(room.GetScene()->m_MaxInventory, 4);
    EXPECT_TRUE(Inventory(game).GetCells()[3]->IsActive());
    EXPECT_FALSE(Inventory(game).GetCells()[4]->IsActive());
    EXPECT_FALSE(Inventory(game).GetCells()[5]->IsActive());

    // The candle and the ribbon lie in the room; the key comes out of the cabinet's drawer.
    ASSERT_TRUE(game.ClickOpaque("lobby_storeroom.candle"));
    ASSERT_TRUE(game.ClickOpaque("lobby_storeroom.ribbon"));
    EXPECT_EQ(Carried(game), (Strings{"candle", "ribbon", "-", "-", "-", "-"}));
    EXPECT_FALSE(game.Find("lobby_storeroom.candle")->GetVisible());
    // The candle, 30 x 64, fits its cell of 80 x 80 as it is; the ribbon, 100 wide, is made
    // smaller to the cell's width less 10: 70 / 100.
    const auto* candle = game.Find("lobby_storeroom.ISpyPanel_esc.list.candle_cell_1");
    const auto* ribbon = game.Find("lobby_storeroom.ISpyPanel_esc.list.ribbon_cell_2");
    ASSERT_NE(candle, nullptr);
    ASSERT_NE(ribbon, nullptr);
    EXPECT_FLOAT_EQ(candle->GetScaleX(), 1.0f);
    EXPECT_NEAR(ribbon->GetScaleX(), 0.7f, 1e-5);
    EXPECT_NEAR(ribbon->GetScaleY(), 0.7f, 1e-5);
    ASSERT_TRUE(OpenCloseUp(game, "lobby_storeroom.cabinet", u"cabinet_popup"));
    ASSERT_TRUE(game.ClickCentre("lobby_storeroom.cabinet_popup.drawer"));
    game.Step(3);
    ASSERT_TRUE(game.ClickOpaque("lobby_storeroom.cabinet_popup.key"));
    game.Step(60);
    ASSERT_TRUE(CloseCloseUp(game, "lobby_storeroom.cabinet_popup"));
    // The toolbox's close-up gives the rag, and its panel shows the note while it is open.
    ASSERT_TRUE(OpenCloseUp(game, "lobby_storeroom.toolbox", u"toolbox_popup"));
    Petalwick::PopupPanel* note = puzzle.FindPopup(String(u"toolbox_popup"))->GetPanel();
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->GetVisible());
    ASSERT_TRUE(game.ClickOpaque("lobby_storeroom.toolbox_popup.rag"));
    game.Step(60);
    EXPECT_TRUE(note->GetVisible());
    EXPECT_EQ(Carried(game), (Strings{"candle", "ribbon", "brass_key", "rag", "-", "-"}));
    ASSERT_TRUE(CloseCloseUp(game, "lobby_storeroom.toolbox_popup"));
    EXPECT_FALSE(note->GetVisible());

    // Four cells full: the oil can stays in the room.
    EXPECT_FALSE(Inventory(game).HasRoom());
    ASSERT_TRUE(game.ClickOpaque("lobby_storeroom.oil_can"));
    game.Step();
    EXPECT_TRUE(game.Find("lobby_storeroom.oil_can")->GetVisible());
    EXPECT_EQ(Item(game, u"oil_can").GetState(), Petalwick::kInScene);
    EXPECT_EQ(Carried(game), (Strings{"candle", "ribbon", "brass_key", "rag", "-", "-"}));

    // Hovering a cell names what it holds.
    game.MoveMouse(0, 0);
    int x = 0;
    int y = 0;
    KavellTest::CentreOf(game, Cell(3), x, y);
    game.MoveMouse(x, y);
    game.Step(3);
    EXPECT_EQ(room.GetPanel()->GetMessageText1(), u"A brass key");

    // The key from its cell into the keyhole: the door opens and a cell is free.
    DragOnto(game, "lobby_storeroom.ISpyPanel_esc.list.brass_key_cell_3", "lobby_storeroom.storeroom_spopup.keyhole");
    EXPECT_EQ(Carried(game), (Strings{"candle", "ribbon", "-", "rag", "-", "-"}));
    EXPECT_EQ(Item(game, u"brass_key").GetState(), Petalwick::kInUsed);
    EXPECT_EQ(puzzle.FindScenePopup(String(u"storeroom_spopup"))->GetCurrentFrame()->GetNumber(), 2u);
    ASSERT_TRUE(game.ClickOpaque("lobby_storeroom.oil_can"));
    EXPECT_EQ(Carried(game), (Strings{"candle", "ribbon", "oil_can", "rag", "-", "-"}));

    // Dropped on the wrong thing the rag goes home; dropped on the oil can it makes an oily rag
    // in the oil can's cell.
    DragOnto(game, "lobby_storeroom.ISpyPanel_esc.list.rag_cell_4", Cell(1));
    EXPECT_TRUE(IsPlaying(u"ui_60_wrong_action_puzzles"));
    EXPECT_EQ(Carried(game), (Strings{"candle", "ribbon", "oil_can", "rag", "-", "-"}));
    DragOnto(game, "lobby_storeroom.ISpyPanel_esc.list.rag_cell_4", Cell(3));
    EXPECT_TRUE(IsPlaying(u"ui_26_item_sets_on_place"));
    EXPECT_EQ(Carried(game), (Strings{"candle", "ribbon", "oil_can_group", "-", "-", "-"}));
    auto* oilyRag = dynamic_cast<Petalwick::ItemCombination*>(Inventory(game).GetCells()[2]->GetItem());
    ASSERT_NE(oilyRag, nullptr);
    EXPECT_TRUE(oilyRag->IsComplete());
    EXPECT_EQ(oilyRag->GetUsesLeft(), 2);
    EXPECT_EQ(Item(game, u"rag").GetState(), Petalwick::kInGroup);

    // Two uses: the lamp's wick, then the hinge.
    ASSERT_TRUE(OpenCloseUp(game, "lobby_storeroom.toolbox", u"toolbox_popup"));
    DragOnto(game, "lobby_storeroom.ISpyPanel_esc.list.oily_rag_cell_3", "lobby_storeroom.toolbox_popup.wick");
    EXPECT_EQ(oilyRag->GetUsesLeft(), 1);
    EXPECT_EQ(Carried(game), (Strings{"candle", "ribbon", "oil_can_group", "-", "-", "-"}));
    EXPECT_FALSE(puzzle.FindCondition(String(u"lamp_and_hinge"))->IsDisabled());
    DragOnto(game, "lobby_storeroom.ISpyPanel_esc.list.oily_rag_cell_3", "lobby_storeroom.toolbox_popup.hinge");
    EXPECT_EQ(Carried(game), (Strings{"candle", "ribbon", "-", "-", "-", "-"}));
    EXPECT_EQ(oilyRag->GetState(), Petalwick::kInUsed);
    // Both done, the rule of the two sets the story flag, whose rule readies the guest's call.
    const Petalwick::ProfileInfo& profile = *Petalwick::GetCurrentProfileInfo();
    EXPECT_TRUE(puzzle.FindCondition(String(u"lamp_and_hinge"))->IsDisabled());
    game.Step();
    EXPECT_TRUE(puzzle.FindCondition(String(u"TI_StoreroomLit"))->IsDisabled());
    EXPECT_FALSE(puzzle.FindCondition(String(u"check_immediate_cas"))->IsDisabled());

    // Closed, the close-up lets the guest come: her question fades in after a pause.
    const int32_t money = profile.m_Credits;
    ASSERT_TRUE(game.ClickCentre("lobby_storeroom.toolbox_popup.frame.cross"));
    game.Step(2);
    auto& guest = *dynamic_cast<Petalwick::CASPopup*>(puzzle.FindPopup(String(u"guest_cas_popup")));
    ASSERT_TRUE(guest.IsOpen());
    EXPECT_TRUE(Petalwick::GetCurrentProfileInfo()->IsCASScene(room.GetScene()));
    ASSERT_TRUE(game.StepUntil([&] { return guest.GetState() == Petalwick::CASPopup::kShown; }, 120));
    ASSERT_TRUE(game.ClickCentre("lobby_storeroom.guest_cas_popup.cas.choice_2"));
    game.Step(2);
    EXPECT_EQ(guest.GetFrameIndex(), 1);
    ASSERT_TRUE(game.ClickCentre("lobby_storeroom.guest_cas_popup.cas.cas_end_lobby_bb"));
    game.Step(2);
    EXPECT_FALSE(guest.IsOpen());
    EXPECT_EQ(Petalwick::GetCurrentProfileInfo()->m_Credits, money + 200);
    EXPECT_FALSE(Petalwick::GetCurrentProfileInfo()->IsCASScene(room.GetScene()));

    // Through the open door, out of the storeroom: the scene is won.
    ASSERT_TRUE(game.ClickCentre("lobby_storeroom.storeroom_spopup.door"));
    ASSERT_TRUE(game.StepUntil([&] { return room.IsWonOrWinning(); }, 120));
}

// The inventory as a player sees it with four things carried: the cells the scene allows hold
// their pictures, centred and never enlarged, and the two it does not are closed.
TEST(InventoryPlayTest, TheInventoryWithFourThingsCarried)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    game.SeedStore({{.name = "Ann", .level = 4, .tutorialBalloons = false}}, "Ann");
    ASSERT_TRUE(game.StartOnMap());
    ASSERT_TRUE(EnterStoreroom(game));
    ASSERT_TRUE(game.ClickOpaque("lobby_storeroom.candle"));
    ASSERT_TRUE(game.ClickOpaque("lobby_storeroom.ribbon"));
    ASSERT_TRUE(game.ClickOpaque("lobby_storeroom.oil_can"));
    ASSERT_TRUE(OpenCloseUp(game, "lobby_storeroom.toolbox", u"toolbox_popup"));
    ASSERT_TRUE(game.ClickOpaque("lobby_storeroom.toolbox_popup.rag"));
    game.Step(60);
    ASSERT_TRUE(CloseCloseUp(game, "lobby_storeroom.toolbox_popup"));
    ASSERT_EQ(Carried(game), (Strings{"candle", "ribbon", "oil_can", "rag", "-", "-"}));
    // Away from everything that answers the pointer.
    game.MoveMouse(1010, 740);
    game.Step(20);
    const GameDriver::Frame frame = game.Capture();

    const KavellTest::SampleImage cell("ispypanel/images/inventory_cell.png");
    const KavellTest::SampleImage closed("ispypanel/images/inventory_cell_closed.png");
    const KavellTest::SampleImage candle("lobby_storeroom/images/candle.png");
    const KavellTest::SampleImage oil("lobby_storeroom/images/oil_can.png");
    // The list lies at (12, 186) in the panel and its cells of 80 x 80 at (6 + 92 column,
    // 4 + 92 row) in it. The candle, 30 x 64, sits centred in cell 1 at (18 + 40 - 15,
    // 190 + 40 - 32) = (43, 198); the oil can, 64 x 64, in cell 3 at (18 + 8, 282 + 8).
    using KavellTest::Rgb;
    KavellTest::CheckPixels(frame, {
        {18 + 10, 190 + 40, Rgb(cell.At(10, 40)), "cell 1 beside the candle"},
        {43 + 15, 198 + 40, Rgb(candle.At(15, 40)), "the candle in cell 1"},
        {26 + 30, 290 + 40, Rgb(oil.At(30, 40)), "the oil can in cell 3"},
        {18 + 40, 374 + 40, Rgb(closed.At(40, 40)), "cell 5, closed"},
        {110 + 40, 374 + 40, Rgb(closed.At(40, 40)), "cell 6, closed"},
    });
    if (HasFailure()) {
        return;
    }
    KavellTest::MatchGolden(frame, "inventory_golden.png");
}
