#include "tests/game/scenes/plays/FindListPlay.h"

#include "tests/game/scenes/ScenePlay.h"
#include "tests/game/scenes/plays/SceneVisit.h"

namespace KavellTest {

bool PlayFindList(GameDriver& game)
{
    // The last find wins the scene once its animation has played.
    return FindEverything(game) && game.StepUntil([&] { return SceneWon(game); }, 240);
}

} // namespace KavellTest
