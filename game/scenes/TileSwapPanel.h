#pragma once

#include "game/scenes/PopupPanel.h"
#include "game/scenes/TileSwap.h"

namespace KavellEngine {
class CheckBox;
class Container;
} // namespace KavellEngine

namespace Petalwick {

// A picture puzzle of a popup: the check boxes "item_1"... in the popup's logic component are
// its pieces, and the child "label" of piece i shows picture m_Position[i - 1]. Two ticked pieces
// swap their pictures; the puzzle is solved when every place shows its target.
class TileSwapPanel : public PopupPanel {
public:
    static constexpr float kPanelX = 0.0f;
    static constexpr float kPanelY = 175.0f;

    bool EatsMouse(const KavellEngine::WeakHandle&) override { return true; }
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    void OnPopupFrame(int32_t index) override;
    void CheckCompletion(Popup& popup) override;
    void OnCheckBoxChanged(KavellEngine::CheckBox* checkBox) override;

    bool WasWin() const { return m_WasWin; }
    const TilePositions& GetPositions() const { return m_Position; }

protected:
    TileSwapPanel(int32_t pieces, const char16_t* logicName) : m_Pieces(pieces), m_LogicName(logicName) {}

    virtual const TilePositions& GetTargets() const = 0;
    // Shows every piece's picture.
    virtual void Refresh();
    // Two pieces swapped their pictures; whether each of their places is now right.
    virtual void OnSwapped(KavellEngine::CheckBox& first, bool firstRight, KavellEngine::CheckBox& second,
                           bool secondRight) = 0;
    virtual void OnSolved() {}
    // Sounds of a first tick and an untick, and of every change.
    virtual void OnPieceChanged(bool ticked) = 0;
    virtual void OnAnyChange() {}

    KavellEngine::Container* GetLogic() const;
    KavellEngine::CheckBox* GetPiece(int32_t place) const;

    int32_t m_Pieces;
    const char16_t* m_LogicName;
    int32_t m_CurrentFrame = -1;
    KavellEngine::WeakHandle m_First;
    KavellEngine::WeakHandle m_Second;
    bool m_WasWin = false;
    TilePositions m_Position;
};

} // namespace Petalwick
