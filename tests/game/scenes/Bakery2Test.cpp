#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/scene/CheckBox.h"
#include "engine/scene/Container.h"
#include "game/scenes/Bakery2.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/ScenePopup.h"
#include "tests/game/scenes/LocationFixture.h"

using namespace KavellEngine;
using namespace Petalwick;

namespace {

// The differences' popup of 200 frames: its start frame, and for each tray t the tray frame
// 20 t + 10 and the frame after it, send their changes to the panel.
std::string TraysPuzzle(const std::string& panelMembers = std::string())
{
    std::string frames;
    for (int index = 0; index < 200; ++index) {
        const bool sends = index == 0 || index % 20 == 10 || index % 20 == 11;
        frames += "<FRAME number='" + std::to_string(index + 1) + "'" + (sends ? " send_change_frame='true'" : "") + "/>";
    }
    const std::string panel = panelMembers.empty() ? "<POPUP_PANEL name='Bakery2_panel'/>"
                                                   : "<POPUP_PANEL name='Bakery2_panel'>" + panelMembers + "</POPUP_PANEL>";
    return "<PUZZLE name='test'><SCENE_POPUP id='trays_spopup' external='true' frame='1'>" + frames + panel +
           "</SCENE_POPUP><SCENE_POPUP id='pause_logic_spopup' external='true' frame='1'><FRAME number='1'>"
           "<ACTIVE_ZONE id='click_paper' type='click' is_glowable='true'/></FRAME><FRAME number='2'>"
           "<ACTIVE_ZONE id='click_paper' type='click' is_glowable='true'/></FRAME></SCENE_POPUP>"
           "</PUZZLE>";
}

class Bakery2Test : public PetalwickTest::LocationFixture {
protected:
    Bakery2& Panel() const { return *PanelOf<Bakery2>("Bakery2"); }
    Popup& Trays() const { return ScenePopup(u"trays_spopup"); }
    CheckBox* Mark(int tray, int difference, int side) const
    {
        const Instance_Movie* trayMovie = BoardChild("trays_spopup.tray_" + std::to_string(tray));
        return trayMovie ? dynamic_cast<CheckBox*>(
                               trayMovie
                                   ->FindChildByPath(Utf8ToWide("mark_" + std::to_string(difference) + "_" +
                                                                std::to_string(side)))
                                   .GetAs<Instance_Base>())
                         : nullptr;
    }
    // The tray's frame, as the entry frame's script goes on to it.
    void EnterTray() { Trays().GotoFrame(20 * Panel().GetCurrentTray() + 10); }
    void FindDifferences(int from, int to, int side = 1)
    {
        const int tray = Panel().GetCurrentTray();
        for (int k = from; k <= to; ++k) {
            CheckBox* mark = Mark(tray, k, side);
            ASSERT_NE(mark, nullptr) << k;
            mark->Click();
        }
    }
};

} // namespace

TEST_F(Bakery2Test, TwoTraysOfSevenDifferencesWinWithASaveDuringTheCountdown)
{
    ASSERT_TRUE(Load(TraysPuzzle()));
    const int first = Panel().GetCurrentTray();
    ASSERT_GE(first, 5);
    ASSERT_LE(first, 9);
    Trays().GotoFrame(0);
    EXPECT_EQ(Trays().GetFrameIndex(), 20 * first + 10);
    EXPECT_EQ(Text("Bakery2_panel.list.cakes.counter_text.text"), "2");
    EXPECT_EQ(Text("Bakery2_panel.list.differences.counter_text.text"), "7");

    // Either picture checks the pair; a difference is no hint's target once found.
    ASSERT_NO_FATAL_FAILURE(FindDifferences(1, 1, 2));
    ASSERT_NE(Mark(first, 1, 1), nullptr);
    EXPECT_TRUE(Mark(first, 1, 1)->GetChecked());
    EXPECT_FALSE(Mark(first, 1, 1)->GetEnabled());
    EXPECT_FALSE(Zone(u"mark_1_1")->IsHintable());
    EXPECT_TRUE(Zone(u"mark_2_1")->IsHintable());
    EXPECT_EQ(Text("Bakery2_panel.list.differences.counter_text.text"), "6");
    ASSERT_NO_FATAL_FAILURE(FindDifferences(2, 7));
    EXPECT_EQ(Panel().GetTraysLeft(), 1);
    EXPECT_EQ(Text("Bakery2_panel.list.cakes.counter_text.text"), "1");
    EXPECT_EQ(Text("Bakery2_panel.list.differences.counter_text.text"), "0");
    EXPECT_TRUE(Panel().NeedsGotoNextFrame());
    const int second = Panel().GetCurrentTray();
    EXPECT_NE(second, first);
    EXPECT_EQ(Panel().GetChosenTrays(), (std::vector<int32_t>{first, second}));
    // The countdown runs: a click then counts nothing.
    ASSERT_NO_FATAL_FAILURE(FindDifferences(8, 8));
    EXPECT_EQ(Panel().GetDiffLeft(), 10);
    Step(100);
    EXPECT_EQ(Trays().GetFrameIndex(), 20 * first + 10);

    // Saved during the countdown, the scene moves on at the first step after its reload (the
    // reload steps the board as it gets ready).
    Reload();
    EXPECT_FALSE(Panel().NeedsGotoNextFrame());
    EXPECT_EQ(Trays().GetFrameIndex(), 20 * second);
    EnterTray();
    ASSERT_NO_FATAL_FAILURE(FindDifferences(4, 9));
    EXPECT_EQ(Panel().GetTraysLeft(), 1);
    // A reload inside the tray restores its pairs.
    Reload();
    EnterTray();
    ASSERT_NE(Mark(second, 9, 2), nullptr);
    ASSERT_NE(Mark(second, 10, 2), nullptr);
    EXPECT_TRUE(Mark(second, 9, 2)->GetChecked());
    EXPECT_FALSE(Mark(second, 10, 2)->GetChecked());
    ASSERT_NO_FATAL_FAILURE(FindDifferences(10, 10));
    EXPECT_EQ(Panel().GetTraysLeft(), 0);
    Step(180);
    EXPECT_FALSE(Panel().WasWin());
    Step();
    EXPECT_TRUE(Panel().WasWin());
    // The paper of the frame the pause popup moved on to is the one that stops glowing.
    EXPECT_EQ(ScenePopup(u"pause_logic_spopup").GetFrameIndex(), 1);
    ASSERT_NE(Zone(u"click_paper"), nullptr);
    EXPECT_FALSE(Zone(u"click_paper")->IsGlowable());
}

TEST_F(Bakery2Test, TraysAreDrawnFromTheScenesRangeAndADrawEndsWhenEveryTrayWasPlayed)
{
    for (const auto& [name, low] : {std::pair{u"hotel_bakery_scene_2", 0}, std::pair{u"bakery_scene_9", 5}}) {
        std::set<int> drawn;
        for (int round = 0; round < 12; ++round) {
            scene.m_Name = name;
            ASSERT_TRUE(Load(TraysPuzzle()));
            drawn.insert(Panel().GetCurrentTray());
        }
        EXPECT_GE(*drawn.begin(), low);
        EXPECT_LE(*drawn.rbegin(), low + 4);
    }
    // A save that has played every tray of the range already still gets its next tray.
    scene.m_Name = u"test_scene";
    ASSERT_TRUE(Load(TraysPuzzle(
        "<m_TraysLeft value='2' type='int'/><m_CurrentTray value='5' type='int'/><m_DiffLeft value='4' type='int'/>"
        "<m_CurrentTrayPosition><m_CurrentTrayPosition0 value='1' type='bool'/>"
        "<m_CurrentTrayPosition1 value='1' type='bool'/><m_CurrentTrayPosition2 value='1' type='bool'/>"
        "<m_CurrentTrayPosition3 value='1' type='bool'/><m_CurrentTrayPosition4 value='1' type='bool'/>"
        "<m_CurrentTrayPosition5 value='1' type='bool'/><m_CurrentTrayPosition6 value='0' type='bool'/>"
        "<m_CurrentTrayPosition7 value='0' type='bool'/><m_CurrentTrayPosition8 value='0' type='bool'/>"
        "<m_CurrentTrayPosition9 value='0' type='bool'/></m_CurrentTrayPosition>"
        "<m_ChosenTrays><m_ChosenTrays0 value='5' type='int'/><m_ChosenTrays1 value='6' type='int'/>"
        "<m_ChosenTrays2 value='7' type='int'/><m_ChosenTrays3 value='8' type='int'/>"
        "<m_ChosenTrays4 value='9' type='int'/></m_ChosenTrays>")));
    EXPECT_EQ(Panel().GetDiffLeft(), 4);
    EnterTray();
    ASSERT_NO_FATAL_FAILURE(FindDifferences(7, 7));
    EXPECT_EQ(Panel().GetTraysLeft(), 1);
    EXPECT_GE(Panel().GetCurrentTray(), 5);
    EXPECT_LE(Panel().GetCurrentTray(), 9);
}

TEST_F(Bakery2Test, SavedIndexesOutsideTheTraysStartTheGameAfreshAndMarkNumbersAreChecked)
{
    for (const std::string& members :
         {std::string("<m_CurrentTray value='4000' type='int'/>"),
          std::string("<m_CurrentTrayPosition><m_CurrentTrayPosition0 value='1' type='bool'/></m_CurrentTrayPosition>"),
          std::string("<m_ChosenTrays><m_ChosenTrays0 value='-3' type='int'/></m_ChosenTrays>")}) {
        ASSERT_TRUE(Load(TraysPuzzle(members)));
        EXPECT_GE(Panel().GetCurrentTray(), 5) << members;
        EXPECT_EQ(Panel().GetCurrentTrayPosition().size(), 10u) << members;
        EXPECT_EQ(Panel().GetDiffLeft(), 10) << members;
    }

    struct Case {
        const char16_t* name;
        int32_t difference;
        bool first;
    };
    for (const Case& c : {Case{u"mark_7_2", 7, false}, Case{u"mark_3_1", 3, true}, Case{u"mark_4", 4, true},
                          Case{u"mark", 0, true}, Case{u"mark_x_2", 0, false}}) {
        bool first = !c.first;
        EXPECT_EQ(ParseMarkName(String(c.name), first), c.difference) << String(c.name).ToUtf8();
        EXPECT_EQ(first, c.first) << String(c.name).ToUtf8();
    }
    // A mark whose number is none of the tray's differences counts nothing.
    Trays().GotoFrame(0);
    auto* tray = dynamic_cast<Container*>(BoardChild("trays_spopup.tray_" + std::to_string(Panel().GetCurrentTray())));
    ASSERT_NE(tray, nullptr);
    auto* stray = dynamic_cast<CheckBox*>(
        tray->CreateEmptyChildOfClass(String(u"mark_42_1"), String(u"CheckBox")).GetAs<Instance_Base>());
    ASSERT_NE(stray, nullptr);
    Panel().OnCheckBoxChanged(stray);
    EXPECT_EQ(Panel().GetDiffLeft(), 10);
}

TEST_F(Bakery2Test, RapidClicksOnNothingArePunishedAtTheThirdAndAFindForgivesOne)
{
    ASSERT_TRUE(Load(TraysPuzzle()));
    Trays().GotoFrame(0);
    Panel().CheckMiss(300, 300);
    Panel().CheckMiss(320, 300);
    EXPECT_EQ(Panel().GetMissCount(), 2);
    // Within five units of the last one a click is no new miss.
    Panel().CheckMiss(323, 302);
    EXPECT_EQ(Panel().GetMissCount(), 2);
    board->TakeCalls();
    // The third is punished by the board, as rapid misses on the board itself are.
    Panel().CheckMiss(360, 300);
    EXPECT_EQ(Panel().GetMissCount(), 0);
    EXPECT_EQ(board->TakeCalls(), std::vector<std::string>{"MissPenalty"});

    Panel().CheckMiss(300, 300);
    ASSERT_NO_FATAL_FAILURE(FindDifferences(1, 1));
    EXPECT_EQ(Panel().GetMissCount(), 0);
    // A second passes and the count is forgotten.
    Panel().CheckMiss(300, 300);
    Panel().CheckMiss(320, 300);
    Step(61);
    EXPECT_EQ(Panel().GetMissCount(), 0);
}
