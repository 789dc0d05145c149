/*
 * Plays two popup panels, a phone with two codes and a set of trays with check boxes, on library
 * movies described in code. PanelLibrary writes the movies, SetUp hands them to the fixture, and a
 * popup is opened with a saved-panel element that fixes the starting state. Keys and boxes are
 * then worked by path, and the results are read from movie frames, the panel object and the calls
 * the board recorded. Where wins are counted, the earlier calls are taken off the board first, or
 * WinCalls would count them too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TextConvert.h"
#include "engine/core/XmlNode.h"
#include "engine/scene/Button.h"
#include "engine/scene/CheckBox.h"
#include "engine/scene/Instance_Text.h"
#include "game/scenes/Jeweler1.h"
#include "game/scenes/PopupFrame.h"
#include "game/scenes/YourRoom2.h"
#include "tests/game/minigames/CasinoWorld.h"
#include "tests/game/scenes/PopupPanelFixture.h"

namespace PetalwickTest {
namespace {

using namespace KavellEngine;
using Petalwick::Jeweler1;
using Petalwick::YourRoom2;

LibraryText PanelLibrary()
{
    LibraryText text;
    // Digit has 11 frames: frame 0 is an empty place and frame d + 1 shows the digit d, so a 3 is
    // frame 4. Labels has one frame for each of the stages 0 to 2.
    text.Movie("Key", 3, "Button").Movie("Digit", 11).Movie("Labels", 3).Movie("Piece", 3, "CheckBox");
    text.Movie("PhoneKeyboard", 1, "Container");
    for (int i = 0; i < 10; ++i) {
        text.Entry("key_" + std::to_string(i), "Key", 30 * i, 0);
    }
    // key_c clears the phone, while key_big_c is there to be ignored: its name has one part more
    // than the other keys have.
    text.Entry("key_c", "Key", 0, 40).Entry("key_big_c", "Key", 40, 40);
    text.Movie("PhoneScreen", 1).Entry("labels", "Labels");
    for (int i = 1; i <= 4; ++i) {
        text.Entry("numbers_" + std::to_string(i), "Digit", 20 * i, 0);
    }
    text.Movie("PhoneLogic", 1).Entry("keyboard", "PhoneKeyboard").Entry("screen", "PhoneScreen", 0, 100);
    text.Movie("phone_popup", 2).Entry("logic", "PhoneLogic");
    text.Movie("room_phone_panel", 1, "YourRoom2");

    for (int tray = 1; tray <= 2; ++tray) {
        text.Movie("Tray" + std::to_string(tray), 1, "Container")
            .Entry("combination_1", "Piece", 0, 0)
            .Entry("combination_2", "Piece", 60, 0)
            .Entry("ring_" + std::to_string(tray), "Piece", 120, 0);
    }
    text.Movie("WinMessage", 1, "Container").Entry("okButton", "Key");
    // Each tray lives on its own frame only, so the next one is new when its frame is entered.
    text.Movie("trays_popup", 3)
        .Entry("tray_1", "Tray1", 0, 0, 0, 1)
        .Entry("tray_2", "Tray2", 0, 100, 1, 2)
        .Entry("you_win_message", "WinMessage", 0, 200, 2, 3);
    text.Movie("CounterText", 1).Text("text");
    text.Movie("Matches", 1).Entry("counter_text", "CounterText");
    text.Movie("JewelList", 1).Entry("matches", "Matches");
    text.Movie("jeweler_panel", 1, "Jeweler1").Entry("list", "JewelList");
    return text;
}

// The panel is reached in two ways: as an object through its popup, and by name as a child of the
// board, which is how Counter finds its text.
class CodeAndTrayPanelsTest : public PopupPanelFixture {
protected:
    void SetUp() override
    {
        SetUpCasino(PanelLibrary());
        board->sceneSetUp = true;
    }

    template <typename T>
    T* PanelOf(Petalwick::Popup& popup) const
    {
        return dynamic_cast<T*>(popup.GetPanel());
    }
    void Type(Instance_Base& parent, const std::string& keys)
    {
        // "C" is a key whose name has three parts.
        for (char key : keys) {
            Press(parent, std::string("logic.keyboard.key_") + (key == 'C' ? std::string("big_c") : std::string(1, key)));
        }
    }
    // The frames the four digit places show.
    std::vector<uint32_t> Display(Instance_Base& popup) const
    {
        std::vector<uint32_t> frames;
        for (int i = 1; i <= 4; ++i) {
            auto* digit = Find<Instance_Movie>(popup, "logic.screen.numbers_" + std::to_string(i));
            // None of the movies has a frame 99, so a missing place fails the comparison instead
            // of crashing on null.
            frames.push_back(digit ? digit->GetFrame() : 99u);
        }
        return frames;
    }
    uint32_t StageShown(Instance_Base& popup) const
    {
        auto* labels = Find<Instance_Movie>(popup, "logic.screen.labels");
        return labels ? labels->GetFrame() : 99u;
    }
    // The box is looked up afresh on each call, because a tray's boxes are gone once the popup
    // leaves that tray's frame. A failed ASSERT returns from Tick alone; the test that called it
    // goes on.
    void Tick(Instance_Base& popup, const std::string& path)
    {
        auto* piece = Find<CheckBox>(popup, path);
        ASSERT_NE(piece, nullptr) << path;
        piece->Click();
    }
    std::string Counter() const
    {
        auto* text = Find<Instance_Text>(*board, "jeweler_panel.list.matches.counter_text.text");
        return text ? text->GetTextString().ToUtf8() : std::string("(none)");
    }
    // Counts the wins among the calls recorded since they were last taken. Reading takes them, so
    // asking again gives 0 unless the scene is won again.
    int WinCalls()
    {
        int wins = 0;
        for (const std::string& call : board->TakeCalls()) {
            wins += call == "WinScene";
        }
        return wins;
    }
};

const char kFreshPhone[] = "<POPUP_PANEL name=\"room_phone_panel\"/>";

// Keys typed on the phone, the digits it then shows, the stage and whether the scene was won.
TEST_F(CodeAndTrayPanelsTest, ThePhoneTakesTwoCodesInTurnAndWinsOnClear)
{
    const struct {
        const char* what;
        std::string keys;
        std::vector<uint32_t> shown;
        int32_t stage;
        bool won;
    } cases[] = {
        {"the first code moves on and clears", "314", {0, 0, 0, 0}, 1, false},
        {"a wrong first code stays shown and refuses more", "3159", {4, 2, 6, 0}, 0, false},
        {"a wrong code is cleared by c", "315c31", {4, 2, 0, 0}, 0, false},
        {"the second code takes four digits", "314271", {3, 8, 2, 0}, 1, false},
        {"both codes, not yet won", "3142718", {0, 0, 0, 0}, 2, false},
        {"c after both codes wins", "3142718c", {0, 0, 0, 0}, 2, true},
        {"a key of three parts is no key", "31C", {4, 2, 0, 0}, 0, false},
    };
    // In "3159" the 3, 1 and 5 show as frames 4, 2 and 6, the code is wrong, and the 9 is refused,
    // so the fourth place stays 0. In "314271" the 314 is accepted and cleared, then 2, 7 and 1
    // show as 3, 8 and 2 while a fourth digit is awaited.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Petalwick::Popup* popup = Open("phone_popup", 2, kFreshPhone);
        ASSERT_NE(popup, nullptr);
        auto* phone = PanelOf<YourRoom2>(*popup);
        ASSERT_NE(phone, nullptr);
        EXPECT_EQ(phone->GetX(), 0.0f);
        EXPECT_EQ(phone->GetY(), 175.0f);
        board->TakeCalls();
        Type(*popup, c.keys);
        EXPECT_EQ(Display(*popup), c.shown);
        EXPECT_EQ(phone->GetStage(), c.stage);
        EXPECT_EQ(StageShown(*popup), static_cast<uint32_t>(c.stage));
        EXPECT_EQ(phone->WasWin(), c.won);
        EXPECT_EQ(WinCalls(), c.won ? 1 : 0);
        if (c.won) {
            // The keys go dead once the scene is won.
            EXPECT_FALSE(Find<Button>(*popup, "logic.keyboard.key_3")->GetEnabled());
        }
        // The panel stands on the board and not inside the popup, so it needs its own removal.
        // Both must go before the next case opens a popup and panel of the same names.
        popup->RemoveFromParent(true);
        phone->RemoveFromParent(true);
        Step();
    }
}

// The stage survives the save, digits typed do not, and a stage no phone has starts afresh.
TEST_F(CodeAndTrayPanelsTest, ThePhoneComesBackAtItsSavedStage)
{
    // Stages 0 to 2 are valid: no code entered, the first entered, both entered. A saved 3 or -1
    // lies outside and becomes 0.
    const struct {
        const char* what;
        const char* stage;
        int32_t expected;
    } cases[] = {{"stage 1", "1", 1}, {"stage 2", "2", 2}, {"a stage beyond the codes", "3", 0}, {"a negative stage", "-1", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string element = std::string("<POPUP_PANEL name=\"room_phone_panel\"><m_Stage value=\"") + c.stage +
                                    "\" type=\"int\"/><m_WasWin value=\"0\" type=\"bool\"/></POPUP_PANEL>";
        Petalwick::Popup* popup = Open("phone_popup", 2, element);
        ASSERT_NE(popup, nullptr);
        auto* phone = PanelOf<YourRoom2>(*popup);
        ASSERT_NE(phone, nullptr);
        EXPECT_EQ(phone->GetStage(), c.expected);
        EXPECT_EQ(StageShown(*popup), static_cast<uint32_t>(c.expected));

        // SaveState adds a POPUP_PANEL child to the element it is given, so the test passes a
        // parent and looks one level down. The corrected stage is what gets written: a phone
        // loaded with 3 saves 0.
        XmlNode saved(u"POPUP");
        phone->SaveState(saved);
        const XmlNode* panel = saved.FindChild(u"POPUP_PANEL");
        ASSERT_NE(panel, nullptr);
        const XmlNode* stage = panel->FindChild(u"m_Stage");
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->GetAttributeInt(String(u"value")), c.expected);
        popup->RemoveFromParent(true);
        phone->RemoveFromParent(true);
        Step();
    }
}

std::string TrayPanel(int current, int count)
{
    return "<POPUP_PANEL name=\"jeweler_panel\"><m_Level value=\"1\" type=\"int\"/><m_CurrentTray value=\"" +
           std::to_string(current) + "\" type=\"int\"/><m_TrayCount value=\"" + std::to_string(count) +
           "\" type=\"int\"/></POPUP_PANEL>";
}

// A wrong pair unticks the whole tray, an untick is counted, and the right pair moves on.
TEST_F(CodeAndTrayPanelsTest, TheTraysMoveOnOnlyOnTheirPair)
{
    Petalwick::Popup* popup = Open("trays_popup", 3, TrayPanel(1, 5));
    ASSERT_NE(popup, nullptr);
    auto* jeweler = PanelOf<Jeweler1>(*popup);
    ASSERT_NE(jeweler, nullptr);
    // The counter shows the trays still to do, m_TrayCount - m_CurrentTray + 1: tray 1 of 5 gives
    // 5, tray 2 gives 4.
    EXPECT_EQ(Counter(), "5");
    // The hint can find the pair through zones of its names.
    ASSERT_NE(popup->GetCurrentFrame(), nullptr);
    EXPECT_NE(popup->GetCurrentFrame()->FindZone(String(u"combination_1")), nullptr);
    EXPECT_NE(popup->GetCurrentFrame()->FindZone(String(u"combination_2")), nullptr);

    Tick(*popup, "tray_1.combination_1");
    Tick(*popup, "tray_1.ring_1");
    EXPECT_FALSE(Find<CheckBox>(*popup, "tray_1.combination_1")->GetChecked());
    EXPECT_FALSE(Find<CheckBox>(*popup, "tray_1.ring_1")->GetChecked());
    // The count of ticks must go back to 0 with the boxes, or the next tick would not start a new
    // pair.
    EXPECT_EQ(jeweler->GetTicks().GetTicked(), 0);
    EXPECT_EQ(popup->GetFrameIndex(), 0);

    // Ticked and unticked again: the next two ticks decide.
    Tick(*popup, "tray_1.ring_1");
    Tick(*popup, "tray_1.ring_1");
    EXPECT_EQ(jeweler->GetTicks().GetTicked(), 0);
    // The pair may be ticked in either order: combination_2 comes first here and is held until
    // combination_1 completes it.
    Tick(*popup, "tray_1.combination_2");
    EXPECT_EQ(popup->GetFrameIndex(), 0);
    Tick(*popup, "tray_1.combination_1");
    EXPECT_EQ(jeweler->GetProgress().m_CurrentTray, 2);
    EXPECT_EQ(Counter(), "4");
    // A right pair is unticked as well, not just a wrong one.
    EXPECT_FALSE(Find<CheckBox>(*popup, "tray_1.combination_1")->GetChecked());
    // The popup moves on with the panel's next step, after the click.
    EXPECT_EQ(popup->GetFrameIndex(), 0);
    Step();
    EXPECT_EQ(popup->GetFrameIndex(), 1);

    // The second tray, made as its frame was entered, is bound.
    EXPECT_EQ(Find<CheckBox>(*popup, "tray_1.combination_1"), nullptr);
    Step();
    Tick(*popup, "tray_2.combination_1");
    Tick(*popup, "tray_2.combination_2");
    Step();
    EXPECT_EQ(popup->GetFrameIndex(), 2);
    EXPECT_EQ(Counter(), "3");
}

// After the last tray the message's button closes the popup and wins the scene.
TEST_F(CodeAndTrayPanelsTest, TheMessageAfterTheLastTrayWinsTheScene)
{
    // Tray 2 of 2 is the last, and the popup opens with that tray already showing, so one pair
    // finishes the puzzle.
    Petalwick::Popup* popup = Open("trays_popup", 3, TrayPanel(2, 2), 2);
    ASSERT_NE(popup, nullptr);
    auto* jeweler = PanelOf<Jeweler1>(*popup);
    ASSERT_NE(jeweler, nullptr);
    EXPECT_EQ(Counter(), "1");
    Tick(*popup, "tray_2.combination_1");
    Tick(*popup, "tray_2.combination_2");
    EXPECT_EQ(Counter(), "0");
    // The popup moves on, and the message it shows gets ready.
    Step(2);
    EXPECT_EQ(popup->GetFrameIndex(), 2);
    board->TakeCalls();
    Press(*popup, "you_win_message.okButton");
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(WinCalls(), 1);
}

// A saved tray that the puzzle does not have starts again at the first.
TEST_F(CodeAndTrayPanelsTest, ASavedTrayOutsideThePuzzleStartsAtTheFirst)
{
    // The current tray may run from 1 to count + 1, where count + 1 means that the last tray is
    // done: 6 of 5 is kept, while 7 of 5 goes back to 1. A count of 0 is raised to 1, which leaves
    // tray 1 in range.
    const struct {
        int current;
        int count;
        int expectedCurrent;
        int expectedCount;
    } cases[] = {{3, 5, 3, 5}, {6, 5, 6, 5}, {7, 5, 1, 5}, {0, 5, 1, 5}, {-4, 5, 1, 5}, {1, 0, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " of " + std::to_string(c.count));
        // LoadState is tried on a panel without popup or board, and returns true even for the
        // values it corrects.
        Jeweler1 panel;
        XmlNode element;
        ASSERT_TRUE(element.Parse(TrayPanel(c.current, c.count), false));
        EXPECT_TRUE(panel.LoadState(element));
        EXPECT_EQ(panel.GetProgress().m_CurrentTray, c.expectedCurrent);
        EXPECT_EQ(panel.GetProgress().m_TrayCount, c.expectedCount);
    }
}

} // namespace
} // namespace PetalwickTest
