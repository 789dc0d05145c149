#pragma once

#include <array>
#include <cstdint>

#include "engine/scene/Container.h"
#include "game/minigames/TangramGeometry.h"
#include "game/minigames/TangramPuzzleFile.h"

namespace Petalwick {

// The tangram board inside a popup: six pieces "piece_0" to "piece_5", each drawn with its
// registration point at the piece's position, which the player drags into the outline read
// from the puzzle file, inside the frame "border". The pieces keep the turns they start with.
// Geometry runs on the grid of 10 pixels a unit. The board owns its piece tables, so two
// boards never share them.
class Tangrams : public KavellEngine::Container {
    KAVELL_DECLARE_INSTANCE_CLASS(Tangrams)

    static constexpr int32_t kPieceCount = TangramPiece::kTemplateCount;
    static constexpr int32_t kNoPiece = kPieceCount;
    static constexpr float kPixelsPerUnit = 10.0f;
    // A lifted piece stands this many pixels up and to the left.
    static constexpr float kLift = 4.0f;
    // Every corner keeps this far inside the border, in pixels.
    static constexpr int32_t kBorderMargin = 10;
    // The turns the pieces start with, in degrees, when the outline is read.
    static constexpr std::array<int32_t, kPieceCount> kStartTurns = {270, 45, 270, 135, 45, 0};

    Tangrams();

    // Sets the board up the first time; later calls do nothing.
    void Start();
    // Piece i can be moved, and is shown, exactly when flag i is set.
    void SetUsablePieces(const std::array<bool, kPieceCount>& usable);

    const TangramGroup& GetPlayerPieces() const { return m_Players; }
    const TangramGroup& GetTargetPieces() const { return m_Targets; }
    int32_t GetSelectedPiece() const { return m_Selected; }
    bool IsStarted() const { return m_Started; }
    // Whether every corner of the piece, at that position, keeps its margin inside the border.
    bool InsideBorder(const TangramPiece& piece, int32_t x, int32_t y) const;

    // IInstanceEventHandler. The popup hears the pointer over the board too, so that its zones
    // (pieces lying on the board to be taken up) take their clicks.
    bool EatsMouse(const KavellEngine::WeakHandle&) override { return false; }
    void OnMouseDown(const KavellEngine::WeakHandle& handle, int32_t button) override;
    void OnMouseUp(const KavellEngine::WeakHandle& handle, int32_t button) override;
    void OnMouseUpOutside(const KavellEngine::WeakHandle& handle, int32_t button) override;
    void OnUpdate(const KavellEngine::WeakHandle& handle) override;

private:
    void InitTargets();
    void InitPlayers();
    void RedrawPiece(TangramPiece& piece);
    void RedrawPieces();
    void Drag();
    // The selected piece snaps to its grid position and is put down.
    void PutDown();
    void OnSolved();

    TangramGroup m_Players;
    TangramGroup m_Targets;
    // Where the pieces start: the file's outline is placed from the first contents, the
    // player's pieces from where their instances stand.
    TangramTargets m_StartTable;
    int32_t m_Selected = kNoPiece;
    float m_PressX = -1.0f;
    float m_PressY = -1.0f;
    KavellEngine::WeakHandle m_Border;
    float m_BorderX = 0.0f;
    float m_BorderY = 0.0f;
    float m_BorderWidth = 0.0f;
    float m_BorderHeight = 0.0f;
    bool m_Started = false;
    bool m_Moved = false;
};

} // namespace Petalwick
