#pragma once

#include "game/scenes/CounterLocation.h"

namespace Petalwick {

// The lobby's twenty announcements, won once the scene's escape scene is done too.
class Lobby3 : public CounterLocation {
    KAVELL_DECLARE_INSTANCE_CLASS(Lobby3)

    Lobby3();

protected:
    bool MayWin() const override { return IsEscapeDone(); }
    void Win(Puzzle* puzzle) override;
};

} // namespace Petalwick
