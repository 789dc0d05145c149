#pragma once

#include "engine/core/String.h"

namespace Petalwick {

// A game of a casino scene as the scene board sees it. The games live in the layer above the
// board; the board is the listener of the dialogs they open and hands each answer to the games
// of the scene until one takes it, and its panic makes the scene's game give up.
class ICasinoGame {
public:
    virtual ~ICasinoGame() = default;

    // True when the dialog is one of the game's own; ok tells whether its "okButton" was pressed.
    virtual bool OnDialogAnswered(const KavellEngine::String&, bool) { return false; }
    // The player skipped the game with the scene's panic: it ends without its reward.
    virtual void GiveUp() = 0;
};

} // namespace Petalwick
