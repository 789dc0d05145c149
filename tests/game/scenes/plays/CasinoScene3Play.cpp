/*
 * Plays the repair room by reading the target from the machine itself, so no answers are written
 * down here. For one target after another it finds a set of switches with the right sum, clicks
 * them, and checks that the machine counted the step. A failed lookup, click or count ends the
 * play with false.
 */
#include "tests/game/scenes/plays/CasinoScene3Play.h"

#include <string>

#include "game/minigames/RepairMachinePuzzle.h"
#include "game/minigames/RepairMachineRules.h"
#include "game/scenes/Board.h"
#include "tests/support/GameDriver.h"

namespace KavellTest {

namespace {

constexpr const char* kMachine = "casino.repair_machine_popup.repair_machine_puzzle";

// The switches whose values make the target, as a mask of their indexes; 0 for none.
unsigned SwitchesFor(int32_t target)
{
    // Bit i stands for switch i, so mask 5 is switches 0 and 2. Counting starts at 1 because 0
    // means none, and the lowest mask that fits is taken.
    for (unsigned mask = 1; mask < (1u << Petalwick::kRepairSwitchCount); ++mask) {
        int32_t sum = 0;
        for (int32_t i = 0; i < Petalwick::kRepairSwitchCount; ++i) {
            sum += (mask & (1u << i)) ? Petalwick::kRepairSwitchValues[static_cast<size_t>(i)] : 0;
        }
        if (sum == target) {
            return mask;
        }
    }
    return 0;
}

} // namespace

bool PlayCasinoScene3(GameDriver& game)
{
    Petalwick::Board* board = game.GetBoard();
    if (!board || !game.StepUntil([&] { return board->IsInputReady(); }, 60) ||
        !game.ClickCentre("casino.Machine_spopup.repair_machine_zone")) {
        return false;
    }
    game.Step(3);
    auto* machine = dynamic_cast<Petalwick::RepairMachinePuzzle*>(game.Find(kMachine));
    if (!machine || !machine->IsActive()) {
        return false;
    }
    for (int hit = 0; hit < Petalwick::kRepairSteps; ++hit) {
        const unsigned mask = SwitchesFor(machine->GetTarget());
        if (mask == 0) {
            return false;
        }
        for (int32_t i = 0; i < Petalwick::kRepairSwitchCount; ++i) {
            if ((mask & (1u << i)) && !game.ClickCentre(std::string(kMachine) + ".switch_button_" + std::to_string(i))) {
                return false;
            }
            game.Step();
        }
        // The count must be up once the last switch has had its step: 1 after the first target, 2
        // after the second.
        if (machine->GetSteps() != hit + 1) {
            return false;
        }
    }
    return game.StepUntil([&] { return board->IsWonOrWinning(); }, 3 * 60);
}

} // namespace KavellTest
