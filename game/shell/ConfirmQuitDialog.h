#pragma once

#include "engine/scene/Screen.h"

namespace Petalwick {

// "Menu_ConfirmQuitDialog": OK tells the open screens that the game is to quit (the main menu
// below it ends the game); any other button only closes it.
class ConfirmQuitDialog : public KavellEngine::Screen {
    KAVELL_DECLARE_INSTANCE_CLASS(ConfirmQuitDialog)

    void OnButtonClicked(KavellEngine::Button* button) override;
};

} // namespace Petalwick
