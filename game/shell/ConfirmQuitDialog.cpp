/*
 * Sorts the dialog's button clicks into two outcomes: an OK button broadcasts "Quit Game" without
 * closing the dialog here, and another button, or none, cancels it.
 */
#include "game/shell/ConfirmQuitDialog.h"

#include "engine/scene/Button.h"
#include "engine/scene/ScreenMgr.h"
#include "game/shell/bindings/ShellBindings.h"

namespace Petalwick {

KAVELL_IMPLEMENT_INSTANCE_CLASS(ConfirmQuitDialog, KavellEngine::Screen, u"ConfirmQuitDialog",
                                &RegisterConfirmQuitDialogScript)

void ConfirmQuitDialog::OnButtonClicked(KavellEngine::Button* button)
{
    if (button && button->IsOkButton()) {
        KavellEngine::BroadcastScreenMessage("Quit Game");
    } else {
        CloseCancel();
    }
}

} // namespace Petalwick
