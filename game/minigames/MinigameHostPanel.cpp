/*
 * Once the host's own movie is ready, places it, runs the derived host's preparation and only then
 * asks it to check completion, so that the check can rely on what OnHostReady looked up.
 */
#include "game/minigames/MinigameHostPanel.h"

#include "game/scenes/Board.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Popup.h"

namespace Petalwick {

namespace {

constexpr float kPlaceX = 0.0f;
constexpr float kPlaceY = 175.0f;

} // namespace

void MinigameHostPanel::OnReady(const KavellEngine::WeakHandle& handle)
{
    PopupPanel::OnReady(handle);
    if (handle != GetHandle()) {
        return;
    }
    SetPosition(kPlaceX, kPlaceY);
    OnHostReady();
    // A host without an owner popup is placed and prepared but not checked.
    if (Popup* owner = GetOwnerPopup()) {
        CheckCompletion(*owner);
    }
}

bool MinigameHostPanel::IsHostBoardSetUp(const Popup& popup)
{
    IPuzzleBoard* board = popup.GetBoard();
    if (!board) {
        return false;
    }
    const auto* scene = dynamic_cast<const Board*>(&board->GetBoardMovie());
    return !scene || scene->IsSceneSetUp();
}

} // namespace Petalwick
