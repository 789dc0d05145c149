/*
 * Ends the picture search: once the list and the escape scene are both done, it moves the scene
 * popup on, reports the win and marks the panel as won.
 */
#include "game/scenes/ArtGallery2.h"

#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Popup.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/bindings/LocationBindings.h"

namespace Petalwick {

KAVELL_IMPLEMENT_INSTANCE_CLASS(ArtGallery2, PopupPanel, u"ArtGallery2", &RegisterArtGallery2Script)

void ArtGallery2::CheckCompletion(Popup& popup)
{
    // The win flag keeps later checks from reporting the same win again.
    if (!IsListDone() || m_WasWin || !IsEscapeDone()) {
        return;
    }
    Puzzle* puzzle = popup.GetPuzzle();
    AdvanceScenePopup(puzzle, kPicturesPopup);
    if (IPuzzleBoard* board = puzzle ? puzzle->GetBoard() : nullptr) {
        board->WinScene();
    }
    m_ItemsToFound = 0;
    m_WasWin = true;
}

} // namespace Petalwick
