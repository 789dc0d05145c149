/*
 * A repair machine is played inside its popup in a casino test world: switches are clicked, their
 * values add up, and a sum equal to the target counts as a step. The tests call Resume first, as
 * it sets the target and the steps the machine starts from. From there they follow the target
 * digits, the progress bar and the switches through hits and misses, up to the fifth step, after
 * which the popup closes and the board is told of the win.
 */
#include <gtest/gtest.h>

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/scene/CheckBox.h"
#include "game/minigames/RepairMachinePuzzle.h"
#include "tests/game/minigames/CasinoWorld.h"

namespace PetalwickTest {
namespace {

using namespace KavellEngine;
using Petalwick::RepairMachinePuzzle;

// The machine is placed in the popup's movie under the name by which the tests later ask the popup
// for its component.
LibraryText MachineLibrary()
{
    LibraryText text;
    AddRepairMachine(text);
    text.Movie("machine_popup", 1).Entry("repair_machine_puzzle", "Machine");
    return text;
}

class RepairMachinePuzzleTest : public ::testing::Test, public CasinoWorld {
protected:
    // The random sequence is seeded before the machine exists, so the goals it draws repeat from
    // run to run. Taking the board's calls last keeps those made while opening out of what a test
    // looks at later.
    void SetUp() override
    {
        SetUpCasino(MachineLibrary());
        GetThreadRandom().Seed(31);
        popup = MakePopup("machine_popup", "repair_popup");
        ASSERT_NE(popup, nullptr);
        machine = dynamic_cast<RepairMachinePuzzle*>(popup->GetComponent(String(u"repair_machine_puzzle")));
        ASSERT_NE(machine, nullptr);
        popup->Open();
        board->TakeCalls();
    }
    void TearDown() override { TearDownWorld(); }

    CheckBox* Switch(int index) const
    {
        return dynamic_cast<CheckBox*>(machine->FindDescendant(Format(u"switch_button_%d", index)).GetAs<Instance_Base>());
    }
    uint32_t FrameOf(const char* path) const
    {
        return dynamic_cast<Instance_Movie*>(machine->FindChildByPath(String::FromAscii(path)).GetAs<Instance_Base>())
            ->GetFrame();
    }
    // A part of the bar counts as lit when it stands on frame 1.
    int LitParts() const
    {
        int lit = 0;
        for (int i = 0; i < 5; ++i) {
            lit += FrameOf(("rm_progress_bar.pb_part_" + std::to_string(i)).c_str()) == 1 ? 1 : 0;
        }
        return lit;
    }
    // The player turns on switches whose values make the target.
    void Hit()
    {
        // Each mask from 1 to 31 is one choice of switches, bit i standing for switch i, and the
        // first whose sum fits is clicked. For 19 that is mask 3, switches 0 and 1 with 4 + 15.
        // All switches must be off beforehand, since a click toggles. The values are positive, so
        // the sums on the way stay below the target and cannot hit it early.
        for (uint32_t mask = 1; mask < 32; ++mask) {
            int32_t sum = 0;
            for (int i = 0; i < 5; ++i) {
                sum += (mask & (1u << i)) ? Petalwick::kRepairSwitchValues[size_t(i)] : 0;
            }
            if (sum != machine->GetTarget()) {
                continue;
            }
            for (int i = 0; i < 5; ++i) {
                if (mask & (1u << i)) {
                    Switch(i)->Click();
                }
            }
            // The last click may already have brought a new target, so the search must not go on.
            return;
        }
        FAIL() << "no switches make " << machine->GetTarget();
    }

    Petalwick::MinigamePopup* popup = nullptr;
    RepairMachinePuzzle* machine = nullptr;
};

TEST_F(RepairMachinePuzzleTest, FiveHitsRepairTheMachineAndWinTwoSecondsLater)
{
    // No switches make -1, so the machine draws a goal of its own.
    machine->Resume(-1, 0);
    ASSERT_TRUE(machine->IsActive());
    for (int hit = 1; hit <= 5; ++hit) {
        SCOPED_TRACE(hit);
        // Kept from before the hit, which replaces the machine's target.
        const int32_t target = machine->GetTarget();
        EXPECT_TRUE(Petalwick::IsRepairTargetReachable(target));
        // Shown as two digits, the tens blank below 10.
        EXPECT_EQ(FrameOf("target_number.digit1"), uint32_t(target % 10));
        EXPECT_EQ(FrameOf("target_number.digit2"), target < 10 ? 10u : uint32_t(target / 10));
        Hit();
        EXPECT_EQ(machine->GetSteps(), hit);
        EXPECT_EQ(LitParts(), hit);
        // The fifth hit ends the repair, so the switches and the target are looked at only after
        // the first four.
        if (hit < 5) {
            // Every switch is off again for the next target, which is another one.
            EXPECT_EQ(machine->SumOn(), 0);
            EXPECT_NE(machine->GetTarget(), target);
            for (int i = 0; i < 5; ++i) {
                EXPECT_FALSE(Switch(i)->GetChecked()) << i;
            }
        }
    }
    EXPECT_TRUE(machine->IsFinishPending());
    EXPECT_EQ(scene.m_BttnType, 2);
    // The switches are dead now.
    const int32_t sum = machine->SumOn();
    Switch(0)->Click();
    EXPECT_EQ(machine->SumOn(), sum);
    // 1.9 seconds fall just short of the two-second wait, and 0.2 more pass it.
    StepSeconds(1.9f);
    EXPECT_TRUE(popup->IsOpen());
    StepSeconds(0.2f);
    EXPECT_FALSE(popup->IsOpen());
    const std::vector<std::string> calls = board->TakeCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "WinScene"), calls.end());
}

TEST_F(RepairMachinePuzzleTest, EachToggleIsTestedAndAMissChangesNothing)
{
    machine->Resume(5, 0);
    ASSERT_EQ(machine->GetTarget(), 5);
    // 15 on and off again: two misses.
    Switch(1)->Click();
    EXPECT_EQ(machine->SumOn(), 15);
    Switch(1)->Click();
    EXPECT_EQ(machine->SumOn(), 0);
    EXPECT_EQ(machine->GetSteps(), 0);
    // 4 and 1 make it.
    Switch(0)->Click();
    EXPECT_EQ(machine->GetSteps(), 0);
    Switch(4)->Click();
    EXPECT_EQ(machine->GetSteps(), 1);
    EXPECT_EQ(machine->SumOn(), 0);
}

TEST_F(RepairMachinePuzzleTest, AKeptStateResumesAndAnEmptyOneDrawsAGoal)
{
    // 19 is 4 + 15, a sum the switches can make, so it is kept as the goal.
    machine->Resume(19, 3);
    EXPECT_EQ(machine->GetTarget(), 19);
    EXPECT_EQ(machine->GetSteps(), 3);
    EXPECT_EQ(LitParts(), 3);
    EXPECT_FALSE(machine->IsFinishPending());

    // A record that starts afresh keeps 0, which no switches make: a goal is drawn instead.
    popup->RemoveFromParent(true);
    Step();
    popup = MakePopup("machine_popup", "repair_popup");
    machine = dynamic_cast<RepairMachinePuzzle*>(popup->GetComponent(String(u"repair_machine_puzzle")));
    ASSERT_NE(machine, nullptr);
    machine->Resume(0, 0);
    EXPECT_TRUE(machine->IsActive());
    EXPECT_GT(machine->GetTarget(), 0);
    EXPECT_TRUE(Petalwick::IsRepairTargetReachable(machine->GetTarget()));

    // Five steps kept: the repair finishes again.
    popup->RemoveFromParent(true);
    Step();
    popup = MakePopup("machine_popup", "repair_popup");
    machine = dynamic_cast<RepairMachinePuzzle*>(popup->GetComponent(String(u"repair_machine_puzzle")));
    ASSERT_NE(machine, nullptr);
    // With all five steps already kept, the finish is pending straight from Resume, without
    // another hit.
    machine->Resume(14, 5);
    EXPECT_TRUE(machine->IsFinishPending());
}

} // namespace
} // namespace PetalwickTest
