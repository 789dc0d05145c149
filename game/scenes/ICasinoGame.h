#pragma once

#include "engine/core/String.h"

namespace Petalwick {

// A game of the casino's table as the scene board sees it. The games live in the layer above the
// board; the board is the listener of the dialogs they open and hands each answer to the games
// of the scene until one takes it.
class ICasinoGame {
public:
    virtual ~ICasinoGame() = default;

    // True when the dialog is one of the game's own; ok tells whether its "okButton" was pressed.
    virtual bool OnDialogAnswered(const KavellEngine::String& dialog, bool ok) = 0;
};

} // namespace Petalwick
