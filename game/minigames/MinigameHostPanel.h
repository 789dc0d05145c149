#pragma once

#include "game/scenes/PopupPanel.h"

namespace Petalwick {

// What the popup panels that host a mini-game share: a host takes every click over its popup,
// stands at (0, 175) below the popup's title once its movie is ready, and then checks whether its
// game is already won, so that a solved game reopened from a save moves the scene on. Moving the
// scene on waits for the board to finish setting its scene up.
class MinigameHostPanel : public PopupPanel {
public:
    // IInstanceEventHandler
    bool EatsMouse(const KavellEngine::WeakHandle&) override { return true; }
    void OnReady(const KavellEngine::WeakHandle& handle) override;

protected:
    // The host's own movie is ready and placed, before the completion check.
    virtual void OnHostReady() {}
    // Whether the scene board of the popup has finished setting its scene up. A board of another
    // kind than the game's own (a test's) counts as set up.
    static bool IsHostBoardSetUp(const Popup& popup);
};

} // namespace Petalwick
