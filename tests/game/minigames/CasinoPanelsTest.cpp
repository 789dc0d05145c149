#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/minigames/CardsPanel.h"
#include "game/minigames/CasinoLogicPanel.h"
#include "game/minigames/RepairMachinePanel.h"
#include "game/minigames/RepairMachinePuzzle.h"
#include "game/minigames/SlotMachinePanel.h"
#include "game/scenes/PopupActiveZone.h"
#include "tests/game/minigames/CasinoWorld.h"

namespace PetalwickTest {
namespace {

using namespace KavellEngine;
using Petalwick::CardsPanel;
using Petalwick::CasinoLogicPanel;

// The rooms of the casino: the logic popup and its panel, the table's places of the three games
// with their zones, the games' popups, the twenty hidden cards with their panel, and the repair
// machine with its panel.
LibraryText CasinoLibrary()
{
    LibraryText text;
    text.Movie("CasinoLogic_spopup", 3).Movie("casino_logic", 2, "CasinoLogicPanel");
    text.Movie("Table_spopup", 3).Entry("twentyone_active_zone", "Box", 300, 500);
    text.Movie("PerfectMatch_spopup", 2).Entry("perfectmatch_active_zone_1", "Box", 660, 380);
    text.Movie("SlotMachine_spopup", 2).Entry("slotmachine_active_zone", "Box", 800, 300);
    text.Movie("twentyone_popup", 1).Movie("perfectmatch_popup", 1).Movie("slotmachine_popup", 1);
    text.Movie("slot_logic", 1, "SlotMachinePanel");
    text.Movie("Card", 2).Movie("cards_container", 1);
    for (size_t i = 0; i < CardsPanel::kCardCount; ++i) {
        text.Entry(String(CardsPanel::kCardNames[i]).ToUtf8(), "Card", 30 * int(i), 0);
    }
    text.Movie("cards_logic", 1, "CardsPanel").Entry("cards_container", "cards_container");
    text.Movie("Cards_spopup", 2);
    for (size_t i = 0; i < CardsPanel::kCardCount; ++i) {
        text.Entry("card_" + String(CardsPanel::kCardNames[i]).ToUtf8(), "Box", 40 * int(i), 300);
    }
    text.Entry("table_card_7_hearts", "Box", 0, 400);
    AddRepairMachine(text);
    text.Movie("repair_machine_popup", 2).Entry("repair_machine_puzzle", "Machine");
    text.Movie("repair_logic", 1, "RepairMachinePanel");
    return text;
}

std::string Flag(const char* name, bool value)
{
    return std::string("<") + name + " value='" + (value ? "1" : "0") + "' type='bool'/>";
}

// The casino's table: the logic popup whose three frames start the scene, open the table and
// come back, with the finished flags given (none when empty), the places of the games and their
// popups.
std::string TablePuzzle(const std::string& flags)
{
    return "<PUZZLE name='casino'>"
           "<SCENE_POPUP id='CasinoLogic_spopup' external='true' frame='1'>"
           "<POPUP_PANEL name='casino_logic'>" + flags + "</POPUP_PANEL>"
           "<FRAME number='1' send_change_frame='true'/><FRAME number='2' send_change_frame='true'/>"
           "<FRAME number='3' send_change_frame='true'/></SCENE_POPUP>"
           "<SCENE_POPUP id='Table_spopup' external='true' frame='1'><FRAME number='1'/>"
           "<FRAME number='2'><ACTIVE_ZONE id='twentyone_active_zone' type='click'/></FRAME><FRAME number='3'/></SCENE_POPUP>"
           "<SCENE_POPUP id='PerfectMatch_spopup' external='true' frame='1'><FRAME number='1'/>"
           "<FRAME number='2'><ACTIVE_ZONE id='perfectmatch_active_zone_1' type='click'/></FRAME></SCENE_POPUP>"
           "<SCENE_POPUP id='SlotMachine_spopup' external='true' frame='1'><FRAME number='1'/>"
           "<FRAME number='2'><ACTIVE_ZONE id='slotmachine_active_zone' type='click'/></FRAME></SCENE_POPUP>"
           "<POPUP id='twentyone_popup' external='true' frame='1'><FRAME number='1'/></POPUP>"
           "<POPUP id='perfectmatch_popup' external='true' frame='1'><FRAME number='1'/></POPUP>"
           "<POPUP id='slotmachine_popup' external='true' frame='1'>"
           "<POPUP_PANEL name='slot_logic'><m_MinBet value='1' type='int'/><m_MaxBet value='25' type='int'/></POPUP_PANEL>"
           "<FRAME number='1'/></POPUP>"
           "</PUZZLE>";
}

// The twenty cards of the first casino scene, each zone disabling itself, and one more zone of
// the seven of hearts lying on the table.
std::string CardsPuzzle(const std::string& members)
{
    std::string zones;
    for (const char16_t* name : CardsPanel::kCardNames) {
        zones += "<ACTIVE_ZONE id='card_" + String(name).ToUtf8() +
                 "' type='click'><ACTION event='disable_zone' target='this'/></ACTIVE_ZONE>";
    }
    zones += "<ACTIVE_ZONE id='table_card_7_hearts' type='click'><ACTION event='disable_zone' target='this'/></ACTIVE_ZONE>";
    return "<PUZZLE name='casino'><SCENE_POPUP id='Cards_spopup' external='true' frame='1'>"
           "<POPUP_PANEL name='cards_logic'>" + members + "</POPUP_PANEL>"
           "<FRAME number='1'>" + zones + "</FRAME><FRAME number='2'/></SCENE_POPUP></PUZZLE>";
}

class CasinoPanelsTest : public ::testing::Test, public CasinoWorld {
protected:
    void SetUp() override { SetUpCasino(CasinoLibrary()); }
    void TearDown() override { TearDownWorld(); }

    // A first visit of the scene of that name on a new board: the file loads, the popups get
    // ready and enter their first frames.
    bool Load(const char16_t* sceneName, const std::string& puzzleXml)
    {
        NewBoard();
        board->sceneSetUp = true;
        scene.m_Name = String(sceneName);
        if (!LoadFile(puzzleXml)) {
            return false;
        }
        Step();
        GetPuzzle()->InitializePopups();
        Step();
        return true;
    }
    // The scene visited again: what the board saved comes back on a new one.
    void Reload()
    {
        NewBoard();
        board->sceneSetUp = true;
        ASSERT_TRUE(scene.LoadPuzzle(*board));
        Step();
        GetPuzzle()->InitializePopups();
        Step();
    }
    template <typename Panel>
    Panel* PanelNamed(const char* name) const
    {
        return dynamic_cast<Panel*>(BoardChild(name));
    }
    Petalwick::Popup& PopupOf(const char* id) const { return *GetPuzzle()->FindAnyPopup(String::FromAscii(id)); }
    Petalwick::PopupActiveZone& Zone(const char* id) const
    {
        return *GetPuzzle()->FindActiveZone(String::FromAscii(id), false);
    }
    int Wins() const
    {
        return int(std::count(board->calls.begin(), board->calls.end(), std::string("WinScene")));
    }
};

// At a table scene the logic popup goes on from its first frame and opens the table with only
// the games not yet finished: their places show and their zones take clicks.
TEST_F(CasinoPanelsTest, TheTableOffersOnlyTheGamesNotYetFinished)
{
    const struct {
        const char* what;
        bool twentyOne, perfectMatch, slotMachine;
    } cases[] = {
        {"a first visit", false, false, false},
        {"twenty-one and concentration finished", true, true, false},
        {"concentration and the machine finished", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Load(u"casino_scene_2_1",
                         TablePuzzle(Flag("m_TwentyOneWasFinished", c.twentyOne) +
                                     Flag("m_PerfectMatchWasFinished", c.perfectMatch) +
                                     Flag("m_SlotMachineWasFinished", c.slotMachine))));
        auto* logic = PanelNamed<CasinoLogicPanel>("casino_logic");
        ASSERT_NE(logic, nullptr);
        EXPECT_TRUE(logic->IsStarted());
        EXPECT_EQ(logic->GetFrame(), 1u);
        EXPECT_EQ(PopupOf("CasinoLogic_spopup").GetFrameIndex(), 2);
        EXPECT_EQ(PopupOf("Table_spopup").GetFrameIndex(), c.twentyOne ? 2 : 1);
        EXPECT_EQ(PopupOf("PerfectMatch_spopup").GetFrameIndex(), c.perfectMatch ? 0 : 1);
        EXPECT_EQ(PopupOf("SlotMachine_spopup").GetFrameIndex(), c.slotMachine ? 0 : 1);
        EXPECT_EQ(Zone("twentyone_active_zone").IsDisabled(), c.twentyOne);
        EXPECT_EQ(Zone("perfectmatch_active_zone_1").IsDisabled(), c.perfectMatch);
        EXPECT_EQ(Zone("slotmachine_active_zone").IsDisabled(), c.slotMachine);
    }
}

// The first and third casino scenes only start their animations: the logic popup stays on its
// first frame and the table is not opened.
TEST_F(CasinoPanelsTest, TheOtherCasinoScenesDoNotOpenTheTable)
{
    for (const char16_t* name : {u"casino_scene_1", u"casino_scene_3"}) {
        SCOPED_TRACE(String(name).ToUtf8());
        ASSERT_TRUE(Load(name, TablePuzzle("")));
        auto* logic = PanelNamed<CasinoLogicPanel>("casino_logic");
        ASSERT_NE(logic, nullptr);
        EXPECT_TRUE(logic->IsStarted());
        EXPECT_EQ(logic->GetFrame(), 0u);
        EXPECT_EQ(PopupOf("CasinoLogic_spopup").GetFrameIndex(), 0);
        EXPECT_EQ(PopupOf("Table_spopup").GetFrameIndex(), 0);
    }
}

// Finishing the games in any order wins the scene once, after the third; each finished game's
// zone goes dead, its popup closes, and what is finished comes back with the scene's save.
TEST_F(CasinoPanelsTest, TheThirdFinishedGameWinsTheScene)
{
    const std::vector<std::vector<const char*>> orders = {
        {"twentyone_popup", "perfectmatch_popup", "slotmachine_popup"},
        {"slotmachine_popup", "twentyone_popup", "perfectmatch_popup"},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.front());
        ASSERT_TRUE(Load(u"casino_scene_2_1", TablePuzzle("")));
        auto* logic = PanelNamed<CasinoLogicPanel>("casino_logic");
        ASSERT_NE(logic, nullptr);
        board->TakeCalls();
        for (size_t i = 0; i < order.size(); ++i) {
            Petalwick::Popup& game = PopupOf(order[i]);
            game.Open();
            logic->FinishMinigame(game);
            EXPECT_FALSE(game.IsOpen());
            EXPECT_EQ(Wins(), i + 1 == order.size() ? 1 : 0) << i;
        }
        EXPECT_TRUE(Zone("twentyone_active_zone").IsDisabled());
        EXPECT_TRUE(Zone("perfectmatch_active_zone_1").IsDisabled());
        EXPECT_TRUE(Zone("slotmachine_active_zone").IsDisabled());
        EXPECT_EQ(PopupOf("Table_spopup").GetFrameIndex(), 2);
    }

    ASSERT_TRUE(Load(u"casino_scene_2_1", TablePuzzle("")));
    PanelNamed<CasinoLogicPanel>("casino_logic")->FinishMinigame(PopupOf("slotmachine_popup"));
    EXPECT_NE(SavedText().find("<m_SlotMachineWasFinished type=\"bool\" value=\"1\""), std::string::npos);
    Reload();
    auto* logic = PanelNamed<CasinoLogicPanel>("casino_logic");
    ASSERT_NE(logic, nullptr);
    EXPECT_TRUE(logic->m_SlotMachineWasFinished);
    EXPECT_FALSE(logic->m_TwentyOneWasFinished);
    EXPECT_TRUE(Zone("slotmachine_active_zone").IsDisabled());
    EXPECT_FALSE(Zone("twentyone_active_zone").IsDisabled());
}

// The slot machine's panel keeps the bet range of its popup, valid once both ends are above 0.
TEST_F(CasinoPanelsTest, TheMachinesPanelKeepsItsBetRange)
{
    ASSERT_TRUE(Load(u"casino_scene_2_1", TablePuzzle("")));
    auto* slot = PanelNamed<Petalwick::SlotMachinePanel>("slot_logic");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->m_MinBet, 1);
    EXPECT_EQ(slot->m_MaxBet, 25);
    EXPECT_TRUE(slot->m_BetsValid);
    EXPECT_NE(SavedText().find("<m_MaxBet type=\"int\" value=\"25\""), std::string::npos);
}

// Twenty cards are wanted; each counts once however many of its zones are disabled, the
// twentieth wins the scene once, and found cards come back face up with the scene's save.
TEST_F(CasinoPanelsTest, TheHiddenCardsWinAtTwentyEachCountedOnce)
{
    ASSERT_TRUE(Load(u"casino_scene_1", CardsPuzzle("")));
    auto* cards = PanelNamed<CardsPanel>("cards_logic");
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(scene.m_ItemsToWin, 20u);
    EXPECT_EQ(scene.m_InitialItemsToWin, 20u);
    board->TakeCalls();

    // The board asks the popups whether they are complete after every step of play.
    const auto click = [&](const std::string& zone) {
        Zone(zone.c_str()).Click();
        GetPuzzle()->CheckCompletion();
    };
    click("card_7_hearts");
    click("table_card_7_hearts");
    EXPECT_EQ(cards->GetFoundCount(), 1);
    EXPECT_EQ(scene.m_ItemsToWin, 19u);
    EXPECT_EQ(dynamic_cast<Instance_Movie*>(BoardChild("cards_logic.cards_container.7_hearts"))->GetFrame(), 1u);
    for (size_t i = 1; i < CardsPanel::kCardCount; ++i) {
        click("card_" + String(CardsPanel::kCardNames[i]).ToUtf8());
        EXPECT_EQ(Wins(), i + 1 == CardsPanel::kCardCount ? 1 : 0) << i;
    }
    EXPECT_EQ(cards->GetFoundCount(), 20);
    EXPECT_EQ(scene.m_ItemsToWin, 0u);
    EXPECT_EQ(PopupOf("Cards_spopup").GetFrameIndex(), 1);
    GetPuzzle()->CheckCompletion();
    EXPECT_EQ(Wins(), 1);

    // A save that found two cards, counted wrongly and listing more cards than there are.
    std::string found = "<m_FoundCardsNumber value='7' type='int'/><m_FoundCards>";
    for (int i = 0; i < 22; ++i) {
        found += Flag(("m_FoundCards" + std::to_string(i)).c_str(), i == 0 || i == 2 || i >= 20);
    }
    ASSERT_TRUE(Load(u"casino_scene_1", CardsPuzzle(found + "</m_FoundCards>")));
    cards = PanelNamed<CardsPanel>("cards_logic");
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->GetFoundCount(), 2);
    EXPECT_EQ(dynamic_cast<Instance_Movie*>(BoardChild("cards_logic.cards_container.Q_diamonds"))->GetFrame(), 1u);
    EXPECT_EQ(dynamic_cast<Instance_Movie*>(BoardChild("cards_logic.cards_container.9_spades"))->GetFrame(), 0u);
}

// The repair machine's panel draws the first goal when its file says none is drawn, mirrors the
// target and the hits, and a kept state comes back on the machine with its popup's next frame.
TEST_F(CasinoPanelsTest, TheRepairPanelKeepsTheMachinesTargetAndHits)
{
    GetThreadRandom().Seed(5);
    const std::string puzzle = "<PUZZLE name='casino'><POPUP id='repair_machine_popup' external='true' frame='1'>"
                               "<POPUP_PANEL name='repair_logic'><m_TargetNumber value='-1' type='int'/>"
                               "<m_Steps value='0' type='int'/></POPUP_PANEL>"
                               "<FRAME number='1' send_change_frame='true'/><FRAME number='2' send_change_frame='true'/>"
                               "</POPUP></PUZZLE>";
    ASSERT_TRUE(Load(u"casino_scene_3", puzzle));
    auto* panel = PanelNamed<Petalwick::RepairMachinePanel>("repair_logic");
    ASSERT_NE(panel, nullptr);
    Petalwick::Popup& popup = PopupOf("repair_machine_popup");
    auto* machine =
        dynamic_cast<Petalwick::RepairMachinePuzzle*>(popup.FindDescendant(String(u"repair_machine_puzzle")).GetAs<Instance_Base>());
    ASSERT_NE(machine, nullptr);
    popup.GotoFrame(1);
    ASSERT_TRUE(machine->IsActive());
    EXPECT_TRUE(Petalwick::IsRepairTargetReachable(machine->GetTarget()));
    EXPECT_EQ(panel->m_TargetNumber, machine->GetTarget());
    EXPECT_EQ(panel->m_Steps, 0);

    panel->m_TargetNumber = 19;
    panel->m_Steps = 3;
    EXPECT_NE(SavedText().find("<m_TargetNumber type=\"int\" value=\"19\""), std::string::npos);
    Reload();
    panel = PanelNamed<Petalwick::RepairMachinePanel>("repair_logic");
    Petalwick::Popup& again = PopupOf("repair_machine_popup");
    machine =
        dynamic_cast<Petalwick::RepairMachinePuzzle*>(again.FindDescendant(String(u"repair_machine_puzzle")).GetAs<Instance_Base>());
    ASSERT_NE(machine, nullptr);
    again.GotoFrame(1);
    EXPECT_EQ(machine->GetTarget(), 19);
    EXPECT_EQ(machine->GetSteps(), 3);
}

} // namespace
} // namespace PetalwickTest
