/*
 * Plays the slot machine inside a small popup built from definitions written in code, from the
 * first bet to cashing out. SlotLibrary describes the parts, the fixture opens the popup with 100
 * credits and a seeded generator, and the tests click parts by path and step time until the reels
 * stop. Results are read back from the machine, its visible parts and counters, the profile's
 * credits and the screens gathered since the last TakeScreens. A bet must be chosen before a spin
 * takes any stake.
 */
#include <gtest/gtest.h>

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/scene/BitmapNumber.h"
#include "engine/scene/Button.h"
#include "engine/scene/CheckBox.h"
#include "engine/scene/RadioButton.h"
#include "game/minigames/SlotMachine.h"
#include "tests/game/minigames/CasinoWorld.h"

namespace PetalwickTest {
namespace {

using namespace KavellEngine;
using Petalwick::SlotMachine;

// Entries name no owner and go to the movie begun last, so the order of the calls shapes the tree.
// The third argument of Movie gives the class, which must suit the type a test asks Part for.
LibraryText SlotLibrary()
{
    LibraryText text;
    text.Movie("Part", 2).Movie("Digit", 10).Movie("Radio", 6, "RadioButton").Movie("Check", 6, "CheckBox");
    text.Movie("Push", 3, "Button").Movie("Reel", 4);
    // The cell check in the stake test compares a child's source name with the definitions in
    // kSlotSymbols, so these names have to match them.
    for (const char* symbol : {"cake.png", "diamond.png", "flowers.png", "hearts.png", "rings.png", "bells.png"}) {
        text.Movie(symbol, 1);
    }
    text.Movie("Counter", 1, "BitmapNumber");
    // Six digits, 20 apart: digit_0 at x 0, digit_5 at x 100.
    for (int k = 0; k < 6; ++k) {
        text.Entry("digit_" + std::to_string(k), "Digit", 20 * k, 0);
    }
    text.Movie("LinesGroup", 1, "Container").Entry("lines1", "Radio").Entry("lines3", "Radio").Entry("lines5", "Radio");
    text.Movie("BetsGroup", 1, "Container").Entry("bet1", "Radio").Entry("bet5", "Radio");
    text.Movie("Machine", 1, "SlotMachine")
        .Entry("lines", "LinesGroup")
        .Entry("bets", "BetsGroup")
        .Entry("SM_total_win_counter", "Counter")
        .Entry("SM_win_counter", "Counter")
        .Entry("SM_total_bet_counter", "Counter");
    // These still go into Machine, so they must come before slot_popup is begun.
    for (int i = 0; i < 5; ++i) {
        text.Entry("Reel_" + std::to_string(i), "Reel").Entry("Lock_" + std::to_string(i), "Check");
        text.Entry("Payline_" + std::to_string(i), "Part");
    }
    text.Entry("foreground", "Part").Entry("SpinBtn", "Push").Entry("SM_cash_out_button", "Push");
    text.Movie("slot_popup", 1).Entry("machine", "Machine");
    return text;
}

class SlotMachineTest : public ::testing::Test, public CasinoWorld {
protected:
    void SetUp() override
    {
        SetUpCasino(SlotLibrary());
        // A fixed seed makes the draws the same on every run.
        GetThreadRandom().Seed(2024);
        profile.m_Credits = 100;
        popup = MakePopup("slot_popup", "slotmachine_popup");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use popup and
        // machine without checking them.
        ASSERT_NE(popup, nullptr);
        machine = dynamic_cast<SlotMachine*>(popup->GetComponent(String(u"machine")));
        ASSERT_NE(machine, nullptr);
        popup->Open();
        // Drops whatever opening the popup recorded, since the tests compare the whole list of
        // screens.
        TakeScreens();
    }
    void TearDown() override { TearDownWorld(); }

    // The path starts at the machine, with dots between levels, as in lines.lines3. A part of
    // another type gives null, and the callers do not check for it.
    template <typename T>
    T* Part(const char* path) const
    {
        return dynamic_cast<T*>(machine->FindChildByPath(String::FromAscii(path)).GetAs<Instance_Base>());
    }
    void Choose(const char* path) { Part<RadioButton>(path)->Click(0); }
    void Press(const char* name) { Part<Button>(name)->Click(0); }
    // A reel counts as turning while its Reel part is visible; the machine hides that part when
    // the reel stops.
    bool ReelTurns(int reel) const { return Part<Instance_Base>(("Reel_" + std::to_string(reel)).c_str())->GetVisible(); }
    std::string Counter(const char* name) const { return Shown(Part<Instance_Base>(name)); }
    // Spins with bet and lines chosen, and lets every reel stop.
    void SpinToStop()
    {
        Press("SpinBtn");
        // Five free reels stop one a second, the last at 5 seconds; the extra 0.2 keeps the end of
        // the spin clear of the last step.
        StepSeconds(5.2f);
    }

    Petalwick::MinigamePopup* popup = nullptr;
    SlotMachine* machine = nullptr;
};

TEST_F(SlotMachineTest, ASpinBeforeABetAsksForOneAndTheFirstBetStartsPlay)
{
    EXPECT_EQ(machine->GetState(), SlotMachine::kActivated);
    // Until a bet is chosen all three line buttons look selected but take no input; the first bet
    // leaves only lines1 selected.
    for (const char* lines : {"lines.lines1", "lines.lines3", "lines.lines5"}) {
        EXPECT_TRUE(Part<RadioButton>(lines)->GetSelected()) << lines;
        EXPECT_FALSE(Part<RadioButton>(lines)->GetInputEnabled()) << lines;
    }
    for (int reel = 0; reel < 5; ++reel) {
        EXPECT_TRUE(Part<CheckBox>(("Lock_" + std::to_string(reel)).c_str())->GetChecked());
    }
    Press("SpinBtn");
    EXPECT_EQ(TakeScreens(), std::vector<std::string>{"Dialog Casino_NeedMakeBetDialog paused"});
    // The refused spin takes no stake.
    EXPECT_EQ(profile.m_Credits, 100);

    Choose("bets.bet5");
    EXPECT_EQ(machine->GetState(), SlotMachine::kPlaying);
    EXPECT_EQ(machine->GetBet(), 5);
    EXPECT_EQ(machine->GetLines(), 1);
    EXPECT_TRUE(Part<RadioButton>("lines.lines1")->GetSelected());
    EXPECT_FALSE(Part<RadioButton>("lines.lines3")->GetSelected());
    EXPECT_TRUE(Part<RadioButton>("lines.lines3")->GetInputEnabled());
}

TEST_F(SlotMachineTest, ASpinTakesTheStakeStopsAReelASecondAndPaysItsLines)
{
    Choose("bets.bet5");
    Choose("lines.lines5");
    ASSERT_EQ(machine->GetLines(), 5);
    Press("SpinBtn");
    // The whole stake leaves at once, and the total bet shows all of it.
    EXPECT_EQ(profile.m_Credits, 75);
    EXPECT_EQ(Counter("SM_total_bet_counter"), "25");
    EXPECT_FALSE(Part<Instance_Base>("SpinBtn")->GetInputEnabled());
    for (int reel = 0; reel < 5; ++reel) {
        EXPECT_TRUE(ReelTurns(reel)) << reel;
    }
    // Input waits while the reels turn.
    Choose("lines.lines1");
    EXPECT_EQ(machine->GetLines(), 5);

    // Reel 0 stops at 1 second, reel 3 at 4 and reel 4 at 5, so the spin is still on after the
    // first two waits and over after the third.
    StepSeconds(1.0f);
    EXPECT_FALSE(ReelTurns(0));
    EXPECT_TRUE(ReelTurns(1));
    StepSeconds(3.0f);
    EXPECT_FALSE(ReelTurns(3));
    EXPECT_TRUE(ReelTurns(4));
    EXPECT_TRUE(machine->IsSpinning());
    StepSeconds(1.0f);
    ASSERT_FALSE(machine->IsSpinning());

    // The win is worked out again from the grid the reels stopped on, so the checks hold whether
    // or not the seeded spin wins.
    const Petalwick::SlotWin expected = Petalwick::EvaluateSlotPaylines(machine->GetGrid(), 5, 5);
    EXPECT_EQ(machine->GetLastWin(), expected.win);
    EXPECT_EQ(profile.m_Credits, 75 + expected.win);
    EXPECT_EQ(Counter("SM_win_counter"), std::to_string(expected.win));
    // This is the first spin, so the running total equals the single win.
    EXPECT_EQ(Counter("SM_total_win_counter"), std::to_string(expected.win));
    for (int line = 0; line < 5; ++line) {
        EXPECT_EQ(Part<Instance_Base>(("Payline_" + std::to_string(line)).c_str())->GetVisible(),
                  (expected.lineMask & (1u << line)) != 0)
            << line;
    }
    EXPECT_TRUE(Part<Instance_Base>("SpinBtn")->GetInputEnabled());
    // Each cell shows its symbol's picture at its place.
    for (int cell = 0; cell < 15; ++cell) {
        // Cell 7 is reel 2 of the middle row, so its picture is looked for at (320, 200). If
        // several visible children share the place, the last one decides.
        bool found = false;
        for (const Instance_Base* child : machine->GetChildren()) {
            if (child->GetVisible() && child->GetX() == 90.0f + 115.0f * float(cell % 5) &&
                child->GetY() == 100.0f * float(cell / 5 + 1)) {
                found = child->GetSourceName() ==
                        String(Petalwick::kSlotSymbols[size_t(machine->GetGrid()[size_t(cell)])].definition);
            }
        }
        EXPECT_TRUE(found) << cell;
    }
}

TEST_F(SlotMachineTest, HoldsAreOfferedEveryOtherSpinAndAtMostTwo)
{
    Choose("bets.bet1");
    SpinToStop();
    // Phase 1 follows a spin made without holds and offers them for the next; phase 2 follows a
    // held spin and offers none.
    ASSERT_EQ(machine->GetLockPhase(), 1);
    auto* lock0 = Part<CheckBox>("Lock_0");
    auto* lock2 = Part<CheckBox>("Lock_2");
    auto* lock3 = Part<CheckBox>("Lock_3");
    EXPECT_FALSE(lock0->GetChecked());
    EXPECT_TRUE(lock0->GetInputEnabled());
    lock0->Click();
    lock2->Click();
    lock3->Click();
    // A third hold is taken back at once.
    EXPECT_FALSE(lock3->GetChecked());
    EXPECT_EQ(machine->GetHolds(), (Petalwick::SlotHolds{true, false, true, false, false}));

    Press("SpinBtn");
    EXPECT_FALSE(ReelTurns(0));
    EXPECT_FALSE(ReelTurns(2));
    EXPECT_TRUE(ReelTurns(1));
    // Three reels turn, so the spin ends after three seconds.
    StepSeconds(2.0f);
    // Reels 1, 3 and 4 turn; two have stopped by now and one is left.
    EXPECT_TRUE(machine->IsSpinning());
    StepSeconds(1.0f);
    EXPECT_FALSE(machine->IsSpinning());
    EXPECT_EQ(machine->GetHolds(), Petalwick::SlotHolds{});
    // No holds for the spin after a held one.
    ASSERT_EQ(machine->GetLockPhase(), 2);
    for (int reel = 0; reel < 5; ++reel) {
        auto* lock = Part<CheckBox>(("Lock_" + std::to_string(reel)).c_str());
        EXPECT_TRUE(lock->GetChecked()) << reel;
        EXPECT_FALSE(lock->GetInputEnabled()) << reel;
    }
    // This spin had no holds, so all five reels turn and the offer comes back.
    SpinToStop();
    EXPECT_EQ(machine->GetLockPhase(), 1);
    EXPECT_TRUE(Part<CheckBox>("Lock_4")->GetInputEnabled());
}

TEST_F(SlotMachineTest, TheMoneyMustCoverTheWholeStake)
{
    Choose("bets.bet5");
    Choose("lines.lines3");
    // The stake is 5 on each of 3 lines, 15 in all, so 14 is one short.
    profile.m_Credits = 14;
    Press("SpinBtn");
    EXPECT_EQ(TakeScreens(), std::vector<std::string>{"Dialog Casino_SlotMachineNotEnoughMoneyDialog paused"});
    EXPECT_EQ(profile.m_Credits, 14);
    EXPECT_FALSE(machine->IsSpinning());
    EXPECT_EQ(Counter("SM_total_bet_counter"), "0");

    // Exactly the stake is enough and leaves 0. The bet and lines chosen above outlast the
    // refusal.
    profile.m_Credits = 15;
    Press("SpinBtn");
    EXPECT_TRUE(TakeScreens().empty());
    EXPECT_EQ(profile.m_Credits, 0);
    EXPECT_TRUE(machine->IsSpinning());
}

TEST_F(SlotMachineTest, CashingOutClosesThePopupAndMovesNoMoney)
{
    Choose("bets.bet1");
    SpinToStop();
    // Read after the reels stop, so any win is already paid in and only cashing out could change
    // it.
    const int32_t credits = profile.m_Credits;
    ASSERT_TRUE(popup->GetVisible());
    Press("SM_cash_out_button");
    EXPECT_FALSE(popup->GetVisible());
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(profile.m_Credits, credits);
}

} // namespace
} // namespace PetalwickTest
