/*
 * Handles the dragging of an item's picture. OnDragStart tells the board which item is held, and
 * ResetPosition takes the view back to the home set by MoveTo and clears the held item. The board
 * has to be set beforehand, or a drag start marks nothing as held.
 */
#include "game/scenes/ItemView.h"

#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/ItemCell.h"
#include "game/scenes/PuzzleItem.h"
#include "game/scenes/bindings/InventoryBindings.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/ProfileInfo.h"

namespace Petalwick {

KAVELL_IMPLEMENT_INSTANCE_CLASS(ItemView, KavellEngine::Panel, u"ItemView", &RegisterItemViewScript)

void ItemView::Init(const KavellEngine::String& name)
{
    Panel::Init(name);
    SetEventHandler(static_cast<KavellEngine::Panel*>(this));
}

void ItemView::MoveTo(float x, float y)
{
    Panel::MoveTo(x, y);
    m_HomeX = x;
    m_HomeY = y;
}

ItemCell* ItemView::GetCell() const
{
    return InstanceAs<ItemCell>(m_Cell);
}

void ItemView::SetCell(ItemCell* cell)
{
    m_Cell = cell ? cell->GetHandle() : KavellEngine::WeakHandle();
}

void ItemView::ResetPosition()
{
    DraggableMovie::ResetPosition();
    if (m_Board) {
        m_Board->ClearHeldItem();
    }
    if (m_Item) {
        MoveToBack();
    }
}

void ItemView::OnDragStart()
{
    const ItemCell* cell = GetCell();
    // A scene view has its item set; a view in a cell has none of its own and asks the cell.
    PuzzleItem* item = m_Item ? m_Item : (cell ? cell->GetItem() : nullptr);
    if (!m_Board) {
        return;
    }
    if (!item) {
        m_Board->ClearHeldItem();
    } else if (const ProfileInfo* profile = m_Board->GetProfile(); profile && profile->IsCASScene(m_Board->GetScene())) {
        // Nothing is dragged while the CAS popup asks its questions.
        if (m_Item) {
            m_Board->ReturnHeldItem(m_Item, false);
        }
        // The drag ends here, before SetHeldItem and MoveToFront are reached.
        ResetPosition();
        return;
    } else {
        m_Board->SetHeldItem(item);
    }
    MoveToFront();
}

} // namespace Petalwick
