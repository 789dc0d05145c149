#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Button.h"
#include "engine/scene/Instance_Movie.h"
#include "game/scenes/Board.h"
#include "game/scenes/ISpyPanel.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/Game.h"
#include "game/shell/LevelInfo.h"
#include "game/shell/ProfileInfo.h"
#include "tests/game/scenes/ScenePlay.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TempFolder.h"

using KavellEngine::String;
using KavellTest::GameDriver;
using Petalwick::Board;

namespace {

constexpr const char* kPanel = "lobby.ISpyPanel";

class GamePanelTest : public ::testing::Test {
protected:
    void Enter(int32_t level = 1)
    {
        ASSERT_TRUE(KavellTest::StartPlayer(game, level));
        ASSERT_TRUE(level == 2 ? KavellTest::EnterOrderedLobby(game) : game.EnterScene("lobby"));
        board = game.GetBoard();
        panel = dynamic_cast<Petalwick::ISpyPanel*>(board->GetPanel());
        ASSERT_NE(panel, nullptr);
    }

    std::string Part(const std::string& path) { return GameDriver::ShownNumber(game.Find(std::string(kPanel) + "." + path)); }
    bool Shows(const std::string& path)
    {
        const KavellEngine::Instance_Base* part = game.Find(std::string(kPanel) + "." + path);
        return part && part->GetVisible();
    }
    KavellEngine::Button* Button(const char* path)
    {
        return dynamic_cast<KavellEngine::Button*>(game.Find(std::string(kPanel) + "." + path));
    }
    Petalwick::ProfileInfo& Record() { return *Petalwick::GetCurrentProfileInfo(); }

    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
    Board* board = nullptr;
    Petalwick::ISpyPanel* panel = nullptr;
};

} // namespace

// The clock shows minutes and seconds with a leading zero; after a costly miss its digits blink:
// five windows of 0.2 s in the blink digits, and none while the scene is paused.
TEST_F(GamePanelTest, TheClockShowsItsTimeAndBlinks)
{
    Enter();
    struct Case {
        int32_t seconds;
        const char* minutes;
        const char* rest;
    };
    for (const Case& c : {Case{125, " 2", "05"}, Case{59, " 0", "59"}, Case{600, "10", "00"}, Case{0, " 0", "00"}}) {
        panel->SetTime(c.seconds);
        EXPECT_EQ(Part("top.time_panel.minutes"), c.minutes) << c.seconds;
        EXPECT_EQ(Part("top.time_panel.seconds"), c.rest) << c.seconds;
        EXPECT_EQ(Part("top.time_panel.seconds_blink"), c.rest) << c.seconds;
    }

    panel->StartTimeBlink();
    board->Pause();
    game.Step(30);
    EXPECT_TRUE(panel->IsBlinking());
    EXPECT_EQ(panel->GetBlinkPhase(), 0);
    board->Resume();
    std::vector<int> windows;
    int shown = 0;
    bool before = false;
    for (int step = 1; step <= 130; ++step) {
        game.Step(1);
        const bool blinking = Shows("top.time_panel.minutes_blink");
        EXPECT_NE(blinking, Shows("top.time_panel.minutes")) << step;
        EXPECT_EQ(blinking, Shows("top.time_panel.t_p_blink")) << step;
        if (blinking && !before) {
            windows.push_back(step);
        }
        shown += blinking ? 1 : 0;
        before = blinking;
    }
    // A toggle comes when the 0.2 s of its timer have run below nothing: after 13 steps, as
    // twelve sixtieths taken off the 32-bit 0.2 still leave a little above it.
    EXPECT_EQ(windows, (std::vector<int>{1, 27, 53, 79, 105}));
    EXPECT_EQ(shown, 5 * 13);
    EXPECT_FALSE(panel->IsBlinking());
}

// A timed message stays for 250 frames and keeps other messages out meanwhile; two empty texts
// without the timed argument change nothing; with the messages locked the bar stays down.
TEST_F(GamePanelTest, TheMessageBarShowsTimedMessages)
{
    Enter();
    KavellEngine::Instance_Movie* bar = game.FindMovie(std::string(kPanel) + ".messages");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(panel->ShowMessage(String(u"A key"), String(u"opens something"), true));
    EXPECT_EQ(panel->GetMessageText1(), u"A key");
    EXPECT_TRUE(bar->GetPlaying());
    EXPECT_FALSE(bar->GetReverse());
    game.Step(100);
    EXPECT_TRUE(panel->ShowMessage(String(u"Another"), String(), true));
    EXPECT_EQ(panel->GetMessageText1(), u"A key");
    EXPECT_GT(bar->GetFrame(), Petalwick::GamePanel::kMessageShownFrame);
    game.Step(149);
    EXPECT_FALSE(bar->GetReverse());
    game.Step(3);
    EXPECT_TRUE(bar->GetReverse());
    EXPECT_FALSE(panel->ShowMessage(String(), String(), false));

    Record().m_LockMessages = true;
    EXPECT_TRUE(panel->ShowMessage(String(u"Locked"), String(), false));
    EXPECT_EQ(bar->GetFrame(), 0u);
}

// The lucky-dice counter lights a dot per die towards the next charge and plays on past the
// fourth; the hint button shows the charges and is off without any, and stays off once the
// scene is won.
TEST_F(GamePanelTest, TheDiceCounterAndTheHintButton)
{
    Enter();
    KavellEngine::Instance_Movie* counter = game.FindMovie(std::string(kPanel) + ".hints_panel.dice_counter");
    ASSERT_NE(counter, nullptr);
    for (int dice = 1; dice <= 4; ++dice) {
        Record().m_BluebirdsFound = dice;
        panel->UpdateDiceCounter();
        EXPECT_EQ(counter->GetFrameLabel(), String::FromAscii("count_" + std::to_string(dice - 1)));
        EXPECT_TRUE(counter->GetPlaying());
        game.Step(3);
    }
    Record().m_BluebirdsFound = 5;
    panel->UpdateDiceCounter();
    EXPECT_TRUE(counter->GetPlaying());
    game.Step(6);
    EXPECT_EQ(counter->GetFrame(), 0u);

    KavellEngine::Button* hints = Button("hints_panel");
    ASSERT_NE(hints, nullptr);
    EXPECT_TRUE(hints->GetEnabled());
    EXPECT_FALSE(Button("panic_bttn")->GetEnabled());
    EXPECT_EQ(game.FindMovie(std::string(kPanel) + ".hints_panel.count")->GetFrame(), 3u);
    Record().GetCurrentLevelInfo()->m_Hints = 0;
    panel->UpdateHelpButtons();
    EXPECT_FALSE(hints->GetEnabled());
    EXPECT_EQ(game.FindMovie(std::string(kPanel) + ".hints_panel.count")->GetFrame(), 0u);
    Record().GetCurrentLevelInfo()->m_Hints = 2;
    panel->UpdateHelpButtons();
    EXPECT_TRUE(hints->GetEnabled());
    board->WinScene();
    panel->UpdateHelpButtons();
    EXPECT_FALSE(hints->GetEnabled());
}

// A scene whose help is the panic button shows it instead of the hint button.
TEST_F(GamePanelTest, APanicSceneOffersThePanicButton)
{
    Enter(2);
    EXPECT_TRUE(Button("panic_bttn")->GetEnabled());
    EXPECT_FALSE(Button("hints_panel")->GetEnabled());
    panel->EnablePanicButton(false);
    panel->UpdateHelpButtons();
    EXPECT_FALSE(Button("panic_bttn")->GetEnabled());
}

// A relaxed profile sees no clock and no pause button, only the relaxed sign.
TEST_F(GamePanelTest, ARelaxedProfileHasNoClock)
{
    Enter();
    EXPECT_TRUE(Shows("top.time_panel"));
    EXPECT_FALSE(Shows("top.care_free"));
    Record().m_Relaxed = true;
    game.GetGame()->RefreshRelaxedMode();
    EXPECT_FALSE(Shows("top.time_panel"));
    EXPECT_TRUE(Shows("top.care_free"));
    EXPECT_FALSE(Shows("top.pause_bttn"));
    EXPECT_FALSE(game.Find(std::string(kPanel) + ".top.pause_bttn")->GetInputEnabled());
}

// A name wider than its row is cut with "..." and shows whole in a popup while the pointer is
// over its text; one that fits has no popup.
TEST_F(GamePanelTest, ALongNameIsCutAndShownWholeUnderThePointer)
{
    Enter();
    // The row's text is 176 wide, which its box makes 177, less the 2 the panel keeps free.
    EXPECT_EQ(panel->GetLayoutValue(), 175);
    Petalwick::FindList& list = board->GetScene()->m_FindList;
    const String name(u"the most wonderfully long name of a thing");
    list.push_back(std::make_unique<Petalwick::FindListEntry>(name, String(), String(u"long_one"), false));
    panel->SetupForScene();
    const size_t row = list.size() - 1;
    ASSERT_EQ(panel->GetRows().size(), list.size());
    const Petalwick::ISpyPanel::Row& cut = panel->GetRows()[row];
    EXPECT_TRUE(cut.cut);
    EXPECT_TRUE(KavellEngine::EndsWith(cut.text.View(), u"..."));
    EXPECT_LT(cut.text.View().size(), name.View().size());
    EXPECT_EQ(cut.fullText, name);
    EXPECT_FALSE(panel->GetRows()[0].cut);

    const std::string popup = std::string(kPanel) + ".list.findList" + std::to_string(row) + ".popup";
    // The list lies at (12, 182), its rows 22 pixels apart.
    game.MoveMouse(12 + 40, 182 + 22 * static_cast<int>(row) + 6);
    game.Step(1);
    EXPECT_TRUE(game.Find(popup)->GetVisible());
    game.MoveMouse(600, 400);
    game.Step(1);
    EXPECT_FALSE(game.Find(popup)->GetVisible());
}

// The panel's menu button opens the main menu over the scene, which waits for it.
TEST_F(GamePanelTest, TheMenuButtonOpensTheMainMenuOverTheScene)
{
    Enter();
    // Not before the scene has played its first two steps.
    ASSERT_TRUE(game.ClickCentre(std::string(kPanel) + ".top.main_menu_bttn"));
    EXPECT_EQ(game.Find("_dialogs.MainMenuDialog"), nullptr);
    game.Step(2);
    ASSERT_TRUE(game.ClickCentre(std::string(kPanel) + ".top.main_menu_bttn"));
    EXPECT_NE(game.Find("_dialogs.MainMenuDialog"), nullptr);
    EXPECT_EQ(board->GetState(), Board::kPaused);
}

// The panel's pause button pauses the whole game.
TEST_F(GamePanelTest, ThePauseButtonPausesTheGame)
{
    Enter();
    ASSERT_TRUE(game.ClickCentre(std::string(kPanel) + ".top.pause_bttn"));
    EXPECT_TRUE(game.GetGame()->IsPaused());
    EXPECT_NE(game.GetGame()->GetPauseOverlay(), nullptr);
}

// The bar's words come and go with the bar: none shows before it slides in, they show while it
// is in view, and once it has slid out again the panel looks as it did before the message.
TEST_F(GamePanelTest, TheMessageBarTakesItsWordsWithItWhenItSlidesOut)
{
    Enter();
    KavellEngine::Instance_Movie* bar = game.FindMovie(std::string(kPanel) + ".messages");
    ASSERT_NE(bar, nullptr);
    // The pointer rests where no zone has a message of its own.
    game.MoveMouse(1010, 20);
    game.Step(30);
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    bar->GetBounds(left, top, right, bottom);
    ASSERT_LT(left, right);
    const auto differing = [&](const GameDriver::Frame& a, const GameDriver::Frame& b) {
        int count = 0;
        for (int y = static_cast<int>(top); y < static_cast<int>(bottom); ++y) {
            for (int x = static_cast<int>(left); x < static_cast<int>(right); ++x) {
                count += a.At(x, y) != b.At(x, y) ? 1 : 0;
            }
        }
        return count;
    };
    const GameDriver::Frame before = game.Capture();
    ASSERT_TRUE(panel->ShowMessage(String(u"A key"), String(u"opens something"), true));
    game.Step(40);
    const GameDriver::Frame shown = game.Capture();
    EXPECT_GT(differing(before, shown), 0);
    // Its 250 frames, then the slide out.
    ASSERT_TRUE(game.StepUntil([&] { return bar->GetReverse(); }, 300));
    ASSERT_TRUE(game.StepUntil([&] { return bar->GetFrame() == 0; }, 60));
    game.Step(5);
    EXPECT_EQ(differing(before, game.Capture()), 0);
}
