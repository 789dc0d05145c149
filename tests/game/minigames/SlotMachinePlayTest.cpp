#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/minigames/SlotMachine.h"
#include "game/scenes/Board.h"
#include "game/scenes/MinigamePopup.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/ProfileInfo.h"
#include "tests/support/GameDriver.h"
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
    ASSERT_TRUE(game.ClickCentre("casino.Table_spopup.slotmachine_active_zone"));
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
    EXPECT_EQ(profile->m_Credits, 85 + win.win);
    // The total bet shows the whole stake taken: 5 on each of 3 lines.
    EXPECT_NE(GameDriver::ShownNumber(game.Find(Part("SM_total_bet_counter"))).find("15"), std::string::npos);

    ASSERT_TRUE(game.ClickCentre(Part("SM_cash_out_button")));
    game.Step(2);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(profile->m_Credits, 85 + win.win);
}

} // namespace
