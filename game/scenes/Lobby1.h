#pragma once

#include "game/scenes/CounterLocation.h"

namespace Petalwick {

// The lobby's bags: four owners' bags to collect, four of each; the number of finds still
// needed shows in the panel's "counter", and the scene turns to a puzzle icon when it is won.
class Lobby1 : public CounterLocation {
    KAVELL_DECLARE_INSTANCE_CLASS(Lobby1)

    Lobby1();

protected:
    void Win(Puzzle* puzzle) override;
};

} // namespace Petalwick
