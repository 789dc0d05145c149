// The board's side of the inventory and of the location panels: the item the cursor holds and
// where it goes when it is let go, the reminder rule's count, and the side panel's input and room.
#include "game/scenes/Board.h"
#include "game/scenes/PuzzleItem.h"
#include "game/scenes/PuzzlePanel.h"

namespace Petalwick {

void Board::SetHeldItem(PuzzleItem* item)
{
    m_HeldItem = item;
}

bool Board::DropHeldItem()
{
    PuzzleItem* held = m_HeldItem;
    if (!held) {
        return false;
    }
    if (held->GetInventoryCell()) {
        held->SendViewHome();
    } else if (held->HasDragView()) {
        ReturnHeldItem(held, false);
    }
    m_HeldItem = nullptr;
    return true;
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

bool Board::HasInventoryRoom()
{
    // Only an inventory can be full; a scene without one takes items as it always has.
    const auto* inventory = dynamic_cast<const PuzzlePanel*>(GetPanel());
    return !inventory || inventory->HasRoom();
}

} // namespace Petalwick
