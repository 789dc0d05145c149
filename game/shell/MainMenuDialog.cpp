#include "game/shell/MainMenuDialog.h"

#include "game/shell/bindings/ShellBindings.h"

namespace Petalwick {

KAVELL_IMPLEMENT_INSTANCE_CLASS(MainMenuDialog, KavellEngine::Screen, u"MainMenuDialog", &RegisterMainMenuDialogScript)

} // namespace Petalwick
