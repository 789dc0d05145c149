#pragma once

#include "game/scenes/CounterLocation.h"

namespace Petalwick {

// The lobby's twenty keys.
class Lobby2 : public CounterLocation {
    KAVELL_DECLARE_INSTANCE_CLASS(Lobby2)

    Lobby2();

protected:
    void Win(Puzzle* puzzle) override;
};

} // namespace Petalwick
