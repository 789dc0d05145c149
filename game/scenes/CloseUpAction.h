#pragma once

#include "game/shell/Game.h"

namespace Petalwick {

// A move that helps the player on, which the game counts for its idle hints.
inline void NotifyCloseUpAction()
{
    if (Game* game = Game::Get()) {
        game->NotifyGoodAction();
    }
}

} // namespace Petalwick
