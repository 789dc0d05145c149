/*
 * Plays one spin of the sample's slot machine through its own controls and checks the credits and
 * the picture that result. A profile with 100 credits is tied to a board, the popup is created
 * under that board, and the machine is found inside the popup. The parts, symbols and dialogs are
 * looked up by name before the popup opens, so a missing one is reported apart from a failure in
 * play. After the spin the win is worked out again from the grid, so the test holds for whatever
 * symbols come up.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/Button.h"
#include "engine/scene/RadioButton.h"
#include "engine/scene/UserInterface.h"
#include "game/minigames/SlotMachine.h"
#include "game/scenes/MinigamePopup.h"
#include "game/shell/ProfileInfo.h"
#include "tests/game/scenes/PuzzleFixture.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TempFolder.h"

using KavellEngine::Instance_Base;
using KavellEngine::String;

namespace {

// The window colour of the machine's cabinet, where no symbol covers it.
constexpr uint32_t kWindow = 0xfffaf2;

// The slot machine of the sample's casino package, in its mini-game popup over a board of the
// running game, spun by the player.
TEST(SampleSlotMachine, TheSamplesMachineSpinsItsReelsAndShowsItsSymbols)
{
    KavellTest::TempFolder user;
    KavellTest::GameDriver game{user.Path()};
    game.SeedStore({{.name = "Ann"}}, "Ann");
    ASSERT_TRUE(game.StartOnMap());
    Petalwick::ProfileInfo profile;
    profile.m_Credits = 100;
    // The name given here is the first part of the path by which the spin button is clicked later.
    auto* board = dynamic_cast<PetalwickTest::RecordingBoard*>(
        KavellEngine::UserInterface::Get()
            ->GetRoot()
            ->CreateEmptyChild(String(u"casino_board"), PetalwickTest::RecordingBoard::StaticClass())
            .GetAs<Instance_Base>());
    ASSERT_NE(board, nullptr);
    // The board keeps a pointer to this profile, so the test reads the credits straight from it as
    // the spin changes them.
    board->profile = &profile;
    auto* popup = dynamic_cast<Petalwick::MinigamePopup*>(
        board->CreateChild(String(u"slotmachine_popup"), String(u"slotmachine_popup"),
                           Petalwick::MinigamePopup::StaticClass())
            .GetAs<Instance_Base>());
    ASSERT_NE(popup, nullptr);
    popup->SetBoard(board);
    game.Step();
    auto* machine = dynamic_cast<Petalwick::SlotMachine*>(popup->FindDescendant(String(u"slot_machine")).GetAs<Instance_Base>());
    ASSERT_NE(machine, nullptr);
    ASSERT_EQ(machine->GetState(), Petalwick::SlotMachine::kSetUp);
    // Every part the machine looks for is in the sample's definition.
    for (const char* name : {"lines", "bets", "SM_total_win_counter", "SM_win_counter", "SM_total_bet_counter",
                             "foreground", "Reel_0", "Reel_4", "Lock_0", "Lock_4", "Payline_0", "Payline_4", "SpinBtn",
                             "SM_cash_out_button", "lines.lines5", "bets.bet5"}) {
        // A dot in a name steps into a child, so "bets.bet5" is looked up inside "bets". Of the
        // numbered parts only the first and the last are tried.
        EXPECT_TRUE(machine->FindChildByPath(String::FromAscii(name)).IsValid()) << name;
    }
    // The symbols and the dialogs the machine opens are in the sample.
    const KavellEngine::DefinitionLibrary& library = *KavellEngine::UserInterface::Get()->GetDefinitionLibrary();
    // Walks the game's own symbol table, so a symbol added there also needs a definition in the
    // sample.
    for (const Petalwick::SlotSymbol& symbol : Petalwick::kSlotSymbols) {
        EXPECT_NE(KavellEngine::FindDefinition(String(symbol.definition), -1, library), nullptr)
            << String(symbol.definition).ToUtf8();
    }
    for (const char16_t* dialog : {u"Casino_NeedMakeBetDialog", u"Casino_SlotMachineNotEnoughMoneyDialog"}) {
        EXPECT_NE(KavellEngine::FindDefinition(String(dialog), -1, library), nullptr) << String(dialog).ToUtf8();
    }
    popup->Open();
    game.Step();
    // Seeded just before play, so that what is drawn from this generator repeats from run to run.
    // No check below expects a particular symbol.
    KavellEngine::GetThreadRandom().Seed(9);
    dynamic_cast<KavellEngine::RadioButton*>(machine->FindChildByPath(String(u"bets.bet5")).GetAs<Instance_Base>())->Click(0);
    dynamic_cast<KavellEngine::RadioButton*>(machine->FindChildByPath(String(u"lines.lines3")).GetAs<Instance_Base>())->Click(0);
    ASSERT_TRUE(game.ClickCentre("casino_board.slotmachine_popup.slot_machine.SpinBtn"));
    game.Step();
    ASSERT_TRUE(machine->IsSpinning());
    // A bet of 5 on each of 3 lines costs 15, and 100 - 15 = 85. The stake is gone while the reels
    // still turn, before any win is known.
    EXPECT_EQ(profile.m_Credits, 85);
    ASSERT_TRUE(game.StepUntil([&] { return !machine->IsSpinning(); }, 6 * 60));
    // Takes the same 3 lines and bet of 5 that were clicked above; with other values the expected
    // win would not match the one paid. A spin that wins nothing leaves 85.
    const Petalwick::SlotWin win = Petalwick::EvaluateSlotPaylines(machine->GetGrid(), 3, 5);
    EXPECT_EQ(profile.m_Credits, 85 + win.win);
    game.Step();
    // Each cell shows its symbol: the middle of every picture but the rings' is painted.
    const KavellTest::GameDriver::Frame frame = game.Capture();
    for (int cell = 0; cell < 15; ++cell) {
        if (machine->GetGrid()[size_t(cell)] == 4) {
            continue;
        }
        // Cells run row by row, five to a row. Cell 7 is column 2 of row 1, so x = 90 + 230 + 48 =
        // 368 and y = 200 + 48 = 248.
        float x = 90.0f + 115.0f * float(cell % 5) + 48.0f;
        float y = 100.0f * float(cell / 5 + 1) + 48.0f;
        // Turns the point from the machine's own coordinates into those of the screen, in place;
        // the captured frame is read in screen pixels.
        machine->LocalToGlobal(x, y);
        EXPECT_NE(frame.At(int(x), int(y)), kWindow) << cell;
    }
}

} // namespace
