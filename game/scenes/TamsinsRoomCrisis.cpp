/*
 * Adds the bracelet to the find list and wins the scene once that list is done.
 */
#include "game/scenes/TamsinsRoomCrisis.h"

#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Popup.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/bindings/LocationBindings.h"

namespace Petalwick {

KAVELL_IMPLEMENT_INSTANCE_CLASS(TamsinsRoomCrisis, PopupPanel, u"TamsinsRoomCrisis", &RegisterTamsinsRoomCrisisScript)

void TamsinsRoomCrisis::OnPopupFrame(int32_t frameIndex)
{
    // Set before the base call, and only while there are no entries yet.
    if (m_Entries.empty()) {
        m_FixedIds = {KavellEngine::String(kBracelet)};
    }
    FindListLocation::OnPopupFrame(frameIndex);
}

void TamsinsRoomCrisis::CheckCompletion(Popup& popup)
{
    // m_WasWin keeps later checks from winning the scene again.
    if (!IsListDone() || m_WasWin) {
        return;
    }
    Puzzle* puzzle = popup.GetPuzzle();
    if (IPuzzleBoard* board = puzzle ? puzzle->GetBoard() : nullptr) {
        board->WinScene();
    }
    m_ItemsToFound = 0;
    m_WasWin = true;
}

} // namespace Petalwick
