/*
 * Holds what the shell's dialogs share: where they are centred, how they are fetched by name, and
 * how they give up when a widget is missing.
 */
#include "game/shell/DialogSupport.h"

#include "engine/core/Logger.h"
#include "engine/scene/Screen.h"
#include "engine/scene/ScreenMgr.h"
#include "game/shell/Game.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::String;

void SetDialogCentringOrigin(KavellEngine::Screen& screen)
{
    const Game* game = Game::Get();
    // A board means that a scene is running, so the centre moves right of its panel; without a
    // game the offset is 0.
    screen.SetCentringOrigin(game && game->GetBoard() ? kScenePanelWidth : 0, 0);
}

KavellEngine::Screen* ShowDialog(const char16_t* name)
{
    KavellEngine::_ScreenMgr* screens = KavellEngine::_ScreenMgr::Get();
    return screens ? InstanceAs<KavellEngine::Screen>(screens->GetScreenInstance(String(name))) : nullptr;
}

void CloseForMissingWidget(KavellEngine::Screen& dialog, const char16_t* widget)
{
    KAVELL_LOG(KavellEngine::kLogError, u"The dialog \"%s\" closes: its definition has no \"%s\"", dialog.GetScreenName(),
               String(widget));
    dialog.CloseCancel();
}

} // namespace Petalwick
