#pragma once

#include "game/scenes/PopupPanel.h"

namespace Petalwick {

// The conservatory's panel: it has no logic of its own and only keeps clicks from falling
// through it to the board.
class Conservatory : public PopupPanel {
    KAVELL_DECLARE_INSTANCE_CLASS(Conservatory)

    bool EatsMouse(const KavellEngine::WeakHandle&) override { return true; }
};

} // namespace Petalwick
