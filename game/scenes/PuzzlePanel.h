#pragma once

#include <cstdint>
#include <vector>

#include "game/scenes/GamePanel.h"

namespace Petalwick {

class IPuzzleBoard;
class ItemCell;

// The side panel of a puzzle scene: besides the time, money and buttons of every panel it holds
// the inventory, six cells into which taken items go and from which they are dragged onto the
// scene, its popups or each other; the message bar tells what the item under the pointer is.
class PuzzlePanel : public GamePanel {
    KAVELL_DECLARE_INSTANCE_CLASS(PuzzlePanel)

    static constexpr int32_t kCells = 6;

    void ShowSecondFrame() override;
    void SetupForScene() override;
    void OnMapButton() override;
    void Update() override;
    void PlayingTick(bool alreadyShown) override;
    // Into the first free cell, when the scene leaves one; a full inventory takes nothing.
    void AddItem(PuzzleItem* item) override;
    // One use of the item is spent; with uses left it goes back into the first free cell.
    void RemoveItem(PuzzleItem* item) override;
    void SetInteractive(bool interactive) override;

    // Whether AddItem would find a free cell the scene allows.
    bool HasRoom() const;
    const std::vector<ItemCell*>& GetCells() const { return m_Cells; }
    // The board the inventory works with: the scene's own, unless one was given.
    IPuzzleBoard* GetPuzzleBoard() const;
    void SetPuzzleBoard(IPuzzleBoard* board) { m_PuzzleBoard = board; }

    // IInstanceEventHandler: the panel's background ("for_mouse_eat") takes the pointer for the
    // panel, so a press there reaches the panel; while something is dragged the panel lets the
    // pointer through, so that the drop reaches what lies beneath.
    bool EatsMouse(const KavellEngine::WeakHandle& handle) override;
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    void OnMouseDown(const KavellEngine::WeakHandle& handle, int32_t button) override;
    // ButtonListener: the panel's own buttons.
    void OnButtonClicked(KavellEngine::Button* button) override { OnPanelButton(button); }

private:
    // The cells the scene allows are as the panel is; the rest stay disabled.
    void ApplyCapacity();
    int32_t GetCapacity() const;
    void OfferItemBalloons();
    // The message of the item in the cell under the pointer; true when one was shown.
    bool ShowItemUnderPointer();

    bool IsDragging() const;

    std::vector<ItemCell*> m_Cells;
    IPuzzleBoard* m_PuzzleBoard = nullptr;
    KavellEngine::WeakHandle m_MouseEater;
};

} // namespace Petalwick
