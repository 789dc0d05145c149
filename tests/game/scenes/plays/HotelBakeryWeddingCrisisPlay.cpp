/*
 * Wins the bakery's crisis by clicking a fixed list of pictures in order, giving up at the first
 * failed click, then waiting for the win.
 */
#include "tests/game/scenes/plays/HotelBakeryWeddingCrisisPlay.h"

#include <string>

#include "tests/game/scenes/plays/SceneVisit.h"

namespace KavellTest {

namespace {

// Each entry is the tail of an instance name: "belt" is clicked as crisis_belt.
constexpr const char* kFinds[] = {"belt",     "button",   "cake_base", "chain",    "collar",     "curtain",   "glasses",
                                  "microphone", "ring",   "shoe",      "sleeve",   "strap",      "cream_1",   "cream_2",
                                  "cream_3",  "guitar_1", "guitar_2",  "guitar_3", "ornament_1", "ornament_2"};

} // namespace

bool PlayHotelBakeryWeddingCrisis(GameDriver& game)
{
    for (const char* find : kFinds) {
        if (!game.ClickOpaque(std::string("bakery_crisis.bakety_crisis_items_spopup.crisis_") + find)) {
            return false;
        }
        game.Step(2);
    }
    return game.StepUntil([&] { return SceneWon(game); }, 120);
}

} // namespace KavellTest
