#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/minigames/SlotMachine.h"
#include "game/scenes/Board.h"
#include "game/scenes/MinigamePopup.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/ProfileInfo.h"
#include "tests/support/ColourChecks.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TempFolder.h"

namespace {

using KavellEngine::Instance_Base;
using KavellEngine::String;
using KavellTest::GameDriver;

constexpr const char* kMachine = "casino.slotmachine_popup.slot_machine";

std::string Part(const char* name)
{
    return std::string(kMachine) + "." + name;
}

// The machine as the player sees it after that spin: its popup lies at (250, 90) and the machine
// at its origin; each cell shows its symbol's picture over the cabinet's window at
// (90 + 115 x reel, 100 x (row + 1)), and the spin drew no winning line to lie over them.
void ExpectMachineScreen(GameDriver& game, const Petalwick::SlotMachine& machine)
{
    game.MoveMouse(1010, 740);
    game.Step(20);
    const GameDriver::Frame frame = game.Capture();
    constexpr int kLeft = 250;
    constexpr int kTop = 90;
    constexpr uint32_t kWindow = 0xfffaf2;
    // An opaque point of each symbol's picture.
    constexpr int kPoints[6][2] = {{48, 65}, {48, 48}, {48, 48}, {48, 50}, {16, 52}, {48, 46}};
    const char* const kFiles[6] = {"cake", "diamond", "flowers", "hearts", "rings", "bells"};
    const KavellTest::SampleImage room("casino/images/casino_room.png");
    const KavellTest::SampleImage button("ui_casino/images/sm_button.png");
    // The mini-game window's frame lies 15 up and left of the popup and rings the whole machine.
    const KavellTest::SampleImage border("popups/images/minigame_frame.png");
    const auto ring = [&](int x, int y) {
        const uint32_t texel = border.At(x, y);
        return KavellTest::BlendOver(KavellTest::Rgb(texel), texel >> 24, KavellTest::Rgb(room.At(kLeft - 15 + x, kTop - 15 + y)));
    };
    std::vector<KavellTest::PixelCheck> checks = {
        {1000, 740, KavellTest::Rgb(room.At(1000, 740)), "the room right of the machine"},
        {kLeft + 540 + 75, kTop + 536 + 8, KavellTest::Rgb(button.At(75, 8)), "the spin button"},
        {kLeft - 15 + 6, kTop - 15 + 315, ring(6, 315), "the frame left of the machine"},
        {kLeft - 15 + 743, kTop - 15 + 315, ring(743, 315), "the frame right of the machine"},
    };
    std::vector<std::string> names;
    for (int cell : {0, 7, 14}) {
        const int symbol = machine.GetGrid()[size_t(cell)];
        const KavellTest::SampleImage picture("ui_casino/images/sm_" + std::string(kFiles[symbol]) + ".png");
        const uint32_t texel = picture.At(kPoints[symbol][0], kPoints[symbol][1]);
        names.push_back(std::string(kFiles[symbol]) + " in cell " + std::to_string(cell));
        checks.push_back({kLeft + 90 + 115 * (cell % 5) + kPoints[symbol][0], kTop + 100 * (cell / 5 + 1) + kPoints[symbol][1],
                          KavellTest::BlendOver(KavellTest::Rgb(texel), texel >> 24, kWindow), names.back().c_str()});
    }
    KavellTest::CheckPixels(frame, checks);
    if (!::testing::Test::HasFailure()) {
        KavellTest::MatchGolden(frame, "slot_machine_golden.png");
    }
}

// From the map into the casino's room, to its slot machine: the player bets, spins, sees the
// reels stop and the money change, and cashes out, which closes the machine's popup.
TEST(SlotMachinePlayTest, TheCasinosMachineIsPlayedFromTheMap)
{
    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
    game.SeedStore({{.name = "Ann", .level = 3, .credits = 100, .tutorialBalloons = false}}, "Ann");
    ASSERT_TRUE(game.StartOnMap());
    ASSERT_TRUE(game.EnterScene("lobby"));
    ASSERT_EQ(game.GetBoard()->GetScene()->m_Name, String(u"casino_scene_2_1"));

    ASSERT_TRUE(game.StepUntil([&] { return game.GetBoard()->IsInputReady(); }, 60));
    ASSERT_TRUE(game.ClickCentre("casino.SlotMachine_spopup.slotmachine_active_zone"));
    game.Step(2);
    auto* popup = dynamic_cast<Petalwick::MinigamePopup*>(game.Find("casino.slotmachine_popup"));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsOpen());
    auto* machine = dynamic_cast<Petalwick::SlotMachine*>(game.Find(kMachine));
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->GetState(), Petalwick::SlotMachine::kActivated);

    // A spin before a bet asks for one.
    ASSERT_TRUE(game.ClickCentre(Part("SpinBtn")));
    game.Step(2);
    ASSERT_TRUE(game.AnswerScreen("Casino_NeedMakeBetDialog"));

    ASSERT_TRUE(game.ClickCentre(Part("bets.bet5")));
    game.Step();
    ASSERT_TRUE(game.ClickCentre(Part("lines.lines3")));
    game.Step();
    EXPECT_EQ(machine->GetBet(), 5);
    EXPECT_EQ(machine->GetLines(), 3);
    KavellEngine::GetThreadRandom().Seed(12);
    ASSERT_TRUE(game.ClickCentre(Part("SpinBtn")));
    game.Step();
    ASSERT_TRUE(machine->IsSpinning());
    const Petalwick::ProfileInfo* profile = Petalwick::GetCurrentProfileInfo();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->m_Credits, 85);
    ASSERT_TRUE(game.StepUntil([&] { return !machine->IsSpinning(); }, 6 * 60));
    const Petalwick::SlotWin win = Petalwick::EvaluateSlotPaylines(machine->GetGrid(), 3, 5);
    ASSERT_EQ(win.lineMask, 0u) << "the seeded spin is one that wins nothing";
    EXPECT_EQ(profile->m_Credits, 85 + win.win);
    // The total bet shows the whole stake taken: 5 on each of 3 lines.
    EXPECT_NE(GameDriver::ShownNumber(game.Find(Part("SM_total_bet_counter"))).find("15"), std::string::npos);

    ExpectMachineScreen(game, *machine);
    if (HasFailure()) {
        return;
    }

    ASSERT_TRUE(game.ClickCentre(Part("SM_cash_out_button")));
    game.Step(2);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(profile->m_Credits, 85 + win.win);
}

} // namespace
