// The board's side of the inventory and of the location panels: the item the cursor holds, the
// reminder rule's count, and the side panel's input.
#include "game/scenes/Board.h"
#include "game/scenes/GamePanel.h"

namespace Petalwick {

void Board::SetHeldItem(PuzzleItem* item)
{
    m_HeldItem = item;
}

int32_t Board::CountRemindTest()
{
    return ++m_RemindTests;
}

void Board::SetPanelInteractive(bool interactive)
{
    if (GamePanel* panel = GetPanel()) {
        panel->SetInteractive(interactive);
    }
}

} // namespace Petalwick
