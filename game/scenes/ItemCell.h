#pragma once

#include <cstdint>

#include "engine/scene/Panel.h"
#include "engine/scene/StateMachine.h"

namespace Petalwick {

class ItemView;
class PuzzleItem;
class PuzzlePanel;

// One cell of the inventory: it shows the picture of the item it holds, lights under the
// pointer, and takes items dropped onto it, which combine with its own when they belong
// together. Its states are the frames of its movie.
class ItemCell : public KavellEngine::Panel, public KavellEngine::StateMachine {
    KAVELL_DECLARE_INSTANCE_CLASS(ItemCell)

    enum CellState : int32_t {
        kNormal = 0,
        kOver = 1,
        kPressed = 2,
        kDisabled = 4,
        kGone = 5,
    };
    // A picture keeps this much room inside the cell: 5 on each side, 2 above and below.
    static constexpr float kWidthMargin = 10.0f;
    static constexpr float kHeightMargin = 4.0f;

    void Init(const KavellEngine::String& name) override;

    // Puts the item into the cell with a picture of its own, or with null empties the cell.
    void SetItem(PuzzleItem* item);
    void SetEnabled(bool enabled);
    // Not disabled, now or about to be.
    bool IsActive() const;

    PuzzleItem* GetItem() const { return m_Item; }
    ItemView* GetView() const;
    bool IsEnabled() const { return m_Enabled; }
    bool IsPressed() const { return m_Pressed; }
    PuzzlePanel* GetPanel() const { return m_Panel; }
    void SetPanel(PuzzlePanel* panel) { m_Panel = panel; }

    // IInstanceEventHandler
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    void OnMouseEnter(const KavellEngine::WeakHandle& handle) override;
    void OnMouseLeave(const KavellEngine::WeakHandle& handle) override;
    void OnMouseDown(const KavellEngine::WeakHandle& handle, int32_t button) override;
    void OnMouseUp(const KavellEngine::WeakHandle& handle, int32_t button) override;
    void OnMouseUpOutside(const KavellEngine::WeakHandle& handle, int32_t button) override;

protected:
    // StateMachine: entering a state shows its frame.
    void OnEnterState(int32_t state) override;
    void OnExitState(int32_t) override {}
    void OnUpdateState(int32_t) override {}

private:
    void MakeView(PuzzleItem& item);
    // What the board holds was dropped here.
    void TakeDrop();
    bool IsMine(const KavellEngine::WeakHandle& handle) const { return handle == GetHandle(); }

    bool m_Pressed = false;
    bool m_Enabled = false;
    PuzzleItem* m_Item = nullptr;
    KavellEngine::WeakHandle m_View;
    // The inventory panel that owns the cell; it outlives its cells.
    PuzzlePanel* m_Panel = nullptr;
};

} // namespace Petalwick
