#pragma once

#include <array>
#include <cstdint>

#include "engine/scene/Container.h"
#include "game/minigames/HexiomBoard.h"

namespace Petalwick {

// One Hexiom board inside a popup: seven pieces "hex0" to "hex6" whose contents the player
// swaps by dragging one onto another, inside the drag area "game_bounds" of the game's parent.
// Each piece shows its six connectors as the children "tl", "l", "bl", "br", "r" and "tr",
// drawn in their colour, faint while they do not meet their match.
class HexiomGame : public KavellEngine::Container {
    KAVELL_DECLARE_INSTANCE_CLASS(HexiomGame)

    static constexpr int32_t kPieceCount = 7;
    // The share of connector draws the game's boards are generated with.
    static constexpr float kDifficulty = 0.5f;

    const HexiomBoard& GetBoard() const { return m_Board; }
    // The cell whose piece follows the pointer, or -1.
    int32_t GetDraggedPiece() const { return m_Dragged; }

    // IInstanceEventHandler
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    void OnMouseDown(const KavellEngine::WeakHandle& handle, int32_t button) override;
    void OnMouseUp(const KavellEngine::WeakHandle& handle, int32_t button) override;
    void OnMouseUpOutside(const KavellEngine::WeakHandle& handle, int32_t button) override;
    void OnUpdate(const KavellEngine::WeakHandle& handle) override;

private:
    struct Piece {
        KavellEngine::WeakHandle handle;
        float homeX = 0.0f;
        float homeY = 0.0f;
    };

    void SetUp();
    void Redraw();
    // The first piece other than `skip` under the pointer, or -1.
    int32_t PieceUnderMouse(int32_t skip) const;
    void Drag();
    void CancelDrag();
    void TestWin();
    KavellEngine::Instance_Movie* PieceMovie(int32_t piece) const;

    HexiomBoard m_Board;
    std::array<Piece, kPieceCount> m_Pieces;
    int32_t m_Dragged = -1;
    KavellEngine::WeakHandle m_GameBounds;
};

} // namespace Petalwick
