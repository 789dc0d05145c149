/*
 * Makes itself its own event handler in Init, so that a press reaches OnMouseDown, which asks the
 * game's current board to show the album screen; without a game or a board the press does nothing.
 */
#include "game/scenes/PhotoAlbumInScene.h"

#include "game/scenes/bindings/SmallPanelBindings.h"
#include "game/shell/Game.h"
#include "game/shell/ISceneBoard.h"

namespace Petalwick {

using KavellEngine::String;

KAVELL_IMPLEMENT_INSTANCE_CLASS(PhotoAlbumInScene, KavellEngine::Instance_Movie, u"PhotoAlbumInScene",
                                &RegisterPhotoAlbumInSceneScript)

void PhotoAlbumInScene::Init(const String& name)
{
    Instance_Movie::Init(name);
    SetEventHandler(this);
}

void PhotoAlbumInScene::OnMouseDown(const KavellEngine::WeakHandle&, int32_t)
{
    Game* game = Game::Get();
    if (ISceneBoard* board = game ? game->GetBoard() : nullptr) {
        board->ShowScreen(String(kAlbumScreen), true);
    }
}

} // namespace Petalwick
