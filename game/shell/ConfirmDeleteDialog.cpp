/*
 * Sends "Delete Profile" to the screens before the base class closes the dialog, and only for
 * result 1; other results just close it.
 */
#include "game/shell/ConfirmDeleteDialog.h"

#include "engine/scene/ScreenMgr.h"
#include "game/shell/bindings/ShellBindings.h"

namespace Petalwick {

KAVELL_IMPLEMENT_INSTANCE_CLASS(ConfirmDeleteDialog, KavellEngine::Screen, u"ConfirmDeleteDialog",
                                &RegisterConfirmDeleteDialogScript)

void ConfirmDeleteDialog::Close(int32_t result)
{
    if (result == 1) {
        KavellEngine::BroadcastScreenMessage("Delete Profile");
    }
    Screen::Close(result);
}

} // namespace Petalwick
