#pragma once

#include "engine/scene/DraggableMovie.h"
#include "engine/scene/Panel.h"

namespace Petalwick {

class IPuzzleBoard;
class ItemCell;
class PuzzleItem;

// The draggable picture of a puzzle item: in an inventory cell, or lying in the scene for an
// item that is dragged from where it lies. Dragging it makes its item the one the board holds;
// where it is dropped is the board's and the popups' business, and the view stays where it was
// released until someone sends it home.
class ItemView : public KavellEngine::Panel, public KavellEngine::DraggableMovie {
    KAVELL_DECLARE_INSTANCE_CLASS(ItemView)

    void Init(const KavellEngine::String& name) override;
    // Moves the view and makes that its home.
    void MoveTo(float x, float y) override;

    // DraggableMovie: back home, and the board holds nothing; a view lying in the scene goes
    // behind what lies with it.
    void ResetPosition() override;
    void OnDrop() override {}
    void OnDragStart() override;
    // The pointer search goes on below a view.
    bool EatsMouse(const KavellEngine::WeakHandle&) override { return false; }

    ItemCell* GetCell() const;
    void SetCell(ItemCell* cell);
    IPuzzleBoard* GetBoard() const { return m_Board; }
    void SetBoard(IPuzzleBoard* board) { m_Board = board; }
    PuzzleItem* GetItem() const { return m_Item; }
    void SetItem(PuzzleItem* item) { m_Item = item; }

private:
    KavellEngine::WeakHandle m_Cell;
    IPuzzleBoard* m_Board = nullptr;
    // The scene item the view stands for; null for a view in a cell.
    PuzzleItem* m_Item = nullptr;
};

} // namespace Petalwick
