#pragma once

#include "game/scenes/SceneCompleteMessage.h"
#include "tests/support/GameDriver.h"

namespace KavellTest {

// A won scene's message takes a click once it has been up a while, and the map comes back.
inline bool LeaveWonScene(GameDriver& game)
{
    if (!game.StepUntil([&] { return game.IsScreenOpen("_dialogs.scene_complete_message"); }, 120)) {
        return false;
    }
    game.Step(Petalwick::SceneCompleteMessage::kIgnoredFrames + 1);
    game.Click(600, 400);
    return game.StepUntil([&] { return game.MapRuns(); }, 200);
}

} // namespace KavellTest
