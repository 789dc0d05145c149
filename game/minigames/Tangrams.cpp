/*
 * Runs the board on which tangram pieces are dragged onto an outline. Start builds pieces and
 * outline, the mouse handlers pick up and put down a piece, OnUpdate moves it, and a release tests
 * for the solution. Each piece has a grid position, which the rules use, and a screen position in
 * pixels for drawing; a drag derives both from values saved at the press. OnUpdate drags only
 * while a piece is selected and m_PressX is not -1. Start has to precede SetUsablePieces, because
 * its first run clears the usable flags.
 */
#include "game/minigames/Tangrams.h"

#include <cmath>

#include "engine/core/Format.h"
#include "game/minigames/GamePopup.h"
#include "game/minigames/PointerHits.h"
#include "game/minigames/bindings/MinigameBindings.h"
#include "game/shell/Game.h"
#include "game/shell/GameSound.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(Tangrams, KavellEngine::Container, u"Tangrams", &RegisterTangramsScript)

namespace {

constexpr int32_t kLeftButton = 0;

int32_t TruncateToInt(float value)
{
    return static_cast<int32_t>(std::trunc(value));
}

void NotifyGoodAction()
{
    if (Game* game = Game::Get()) {
        game->NotifyGoodAction();
    }
}

} // namespace

Tangrams::Tangrams()
{
    for (int32_t i = 0; i < kPieceCount; ++i) {
        // A default row at x = 8, 21, 34, 47, 60 and 73. Start replaces an entry when the piece's
        // instance is found.
        m_StartTable[static_cast<size_t>(i)] = {8 + 13 * i, 40, 0, false};
    }
}

void Tangrams::InitTargets()
{
    for (int32_t i = 0; i < kPieceCount; ++i) {
        PlaceTangramPiece(m_Targets[static_cast<size_t>(i)], i, m_StartTable[static_cast<size_t>(i)]);
    }
}

void Tangrams::InitPlayers()
{
    for (int32_t i = 0; i < kPieceCount; ++i) {
        TangramPiece& piece = m_Players[static_cast<size_t>(i)];
        piece.m_X = m_StartTable[static_cast<size_t>(i)].x;
        piece.m_Y = m_StartTable[static_cast<size_t>(i)].y;
        // Init computes the points and leaves the position and the instance handle alone, so the
        // values set above survive.
        piece.Init(i);
        piece.m_Usable = false;
        piece.m_Lifted = false;
        // The screen position comes from the whole units, so a piece starts aligned to the grid
        // even if its instance was not.
        piece.m_ScreenX = static_cast<float>(piece.m_X) * kPixelsPerUnit;
        piece.m_ScreenY = static_cast<float>(piece.m_Y) * kPixelsPerUnit;
        piece.m_DragX = 0.0f;
        piece.m_DragY = 0.0f;
    }
}

void Tangrams::Start()
{
    // The popup may call this at every frame report. A second run would send the pieces back to
    // their start.
    if (m_Started) {
        return;
    }
    m_PressX = -1.0f;
    m_PressY = -1.0f;
    for (int32_t i = 0; i < kPieceCount; ++i) {
        m_Players[static_cast<size_t>(i)].m_Instance = FindChildByPath(KavellEngine::Format(u"piece_%d", i));
    }
    // Runs while the table still holds the default row, so that row remains the outline if the
    // puzzle file cannot be loaded.
    InitTargets();
    for (int32_t i = 0; i < kPieceCount; ++i) {
        const Instance_Base* instance = m_Players[static_cast<size_t>(i)].m_Instance.GetAs<Instance_Base>();
        TangramTarget& start = m_StartTable[static_cast<size_t>(i)];
        if (instance) {
            // At 10 pixels per unit, an instance at x = 137 starts at unit 13, and InitPlayers
            // then draws it at 130.
            start = {TruncateToInt(instance->GetX() / kPixelsPerUnit), TruncateToInt(instance->GetY() / kPixelsPerUnit),
                     0, false};
        }
    }
    InitPlayers();

    TangramTargets outline;
    if (LoadTangramPuzzle(outline)) {
        for (int32_t i = 0; i < kPieceCount; ++i) {
            PlaceTangramPiece(m_Targets[static_cast<size_t>(i)], i, outline[static_cast<size_t>(i)]);
        }
        InitPlayers();
        for (int32_t i = 0; i < kPieceCount; ++i) {
            // Rotate adds to the current rotation, so it counts on InitPlayers having set that to
            // 0.
            m_Players[static_cast<size_t>(i)].Rotate(kStartTurns[static_cast<size_t>(i)]);
        }
    }

    RedrawPieces();
    m_Border = FindChildByPath(String(u"border"));
    if (Instance_Base* border = m_Border.GetAs<Instance_Base>()) {
        m_BorderX = border->GetX();
        m_BorderY = border->GetY();
        m_BorderWidth = border->GetWidth();
        m_BorderHeight = border->GetHeight();
    }
    m_Started = true;
}

void Tangrams::SetUsablePieces(const std::array<bool, kPieceCount>& usable)
{
    for (int32_t i = 0; i < kPieceCount; ++i) {
        m_Players[static_cast<size_t>(i)].m_Usable = usable[static_cast<size_t>(i)];
    }
    // The flags show on screen only through a redraw, which sets each instance's visibility.
    RedrawPieces();
}

void Tangrams::RedrawPiece(TangramPiece& piece)
{
    Instance_Base* instance = piece.m_Instance.GetAs<Instance_Base>();
    if (!instance) {
        return;
    }
    instance->SetVisible(piece.m_Usable);
    const float lift = piece.m_Lifted ? kLift : 0.0f;
    // The lift is applied to the drawn position alone. Storing it in m_ScreenX would shift the
    // piece further with every redraw.
    instance->SetPosition(piece.m_ScreenX - lift, piece.m_ScreenY - lift);
}

void Tangrams::RedrawPieces()
{
    for (TangramPiece& piece : m_Players) {
        RedrawPiece(piece);
    }
}

// Tests the piece at a trial position without moving it. Both the piece and the border are convex,
// so it is enough that every corner keeps the margin.
bool Tangrams::InsideBorder(const TangramPiece& piece, int32_t x, int32_t y) const
{
    const auto pixels = [](int32_t units) { return static_cast<float>(units) * kPixelsPerUnit; };
    const auto margin = static_cast<float>(kBorderMargin);
    for (int32_t i = 0; i < piece.m_PointCount; ++i) {
        const float px = pixels(x + piece.m_Points[static_cast<size_t>(i)].x);
        const float py = pixels(y + piece.m_Points[static_cast<size_t>(i)].y);
        if (m_BorderX > px - margin || px + margin > m_BorderX + m_BorderWidth || m_BorderY > py - margin ||
            py + margin > m_BorderY + m_BorderHeight) {
            return false;
        }
    }
    return true;
}

void Tangrams::OnMouseDown(const WeakHandle& handle, int32_t button)
{
    Container::OnMouseDown(handle, button);
    // Events for other instances also arrive here, so the handle is compared with the board's own.
    if (handle != GetHandle() || button != kLeftButton) {
        return;
    }
    GetMouseLocalPosition(m_PressX, m_PressY);
    m_Selected = kNoPiece;
    for (int32_t i = 0; i < kPieceCount; ++i) {
        TangramPiece& piece = m_Players[static_cast<size_t>(i)];
        Instance_Base* instance = piece.m_Instance.GetAs<Instance_Base>();
        // The first usable piece under the pointer wins, so where pieces overlap the lowest index
        // is picked up.
        if (!piece.m_Usable || !instance || !IsUnderMouse(*instance)) {
            continue;
        }
        PlayGameSound(u"tangram_shapes_on_click");
        m_Selected = i;
        // Makes the next Drag redraw even if the pointer has not moved; otherwise the lift would
        // stay invisible until it did.
        m_Moved = true;
        // Drag adds the whole distance since the press to these saved values. Adding small steps
        // to the current position would lose the fractions cut off each time.
        piece.m_DragX = static_cast<float>(piece.m_X);
        piece.m_DragY = static_cast<float>(piece.m_Y);
        piece.m_DragScreenX = piece.m_ScreenX;
        piece.m_DragScreenY = piece.m_ScreenY;
        piece.m_Lifted = true;
        NotifyGoodAction();
        break;
    }
}

void Tangrams::OnUpdate(const WeakHandle& handle)
{
    if (handle == GetHandle() && m_Selected != kNoPiece && m_PressX != -1.0f) {
        Drag();
    }
}

void Tangrams::Drag()
{
    float mouseX = 0.0f;
    float mouseY = 0.0f;
    GetMouseLocalPosition(mouseX, mouseY);
    const float dx = mouseX - m_PressX;
    const float dy = mouseY - m_PressY;
    if (dx == 0.0f && dy == 0.0f && !m_Moved) {
        return;
    }
    m_Moved = false;
    TangramPiece& piece = m_Players[static_cast<size_t>(m_Selected)];
    const int32_t startX = TruncateToInt(piece.m_DragX);
    const int32_t startY = TruncateToInt(piece.m_DragY);
    // From unit 8, a move of 27 pixels gives 10.7 and so unit 10, while the screen position
    // follows by the full 27 pixels.
    const int32_t trialX = TruncateToInt(piece.m_DragX + dx / kPixelsPerUnit);
    const int32_t trialY = TruncateToInt(piece.m_DragY + dy / kPixelsPerUnit);
    // Each axis moves on its own, so a piece at the border still slides along it.
    if (InsideBorder(piece, trialX, startY)) {
        piece.m_X = trialX;
        piece.m_ScreenX = piece.m_DragScreenX + dx;
    }
    if (InsideBorder(piece, startX, trialY)) {
        piece.m_Y = trialY;
        piece.m_ScreenY = piece.m_DragScreenY + dy;
    }
    RedrawPieces();
}

// Needs a selected piece, since m_Selected is used as an index. It drops the part of the screen
// position that lies between grid units.
void Tangrams::PutDown()
{
    TangramPiece& piece = m_Players[static_cast<size_t>(m_Selected)];
    piece.m_ScreenX = static_cast<float>(piece.m_X) * kPixelsPerUnit;
    piece.m_ScreenY = static_cast<float>(piece.m_Y) * kPixelsPerUnit;
    PlayGameSound(u"tangram_shape_sets_on_place");
    piece.m_Lifted = false;
    m_Selected = kNoPiece;
}

void Tangrams::OnMouseUp(const WeakHandle& handle, int32_t button)
{
    if (handle != GetHandle() || button != kLeftButton || m_Selected == kNoPiece) {
        return;
    }
    float mouseX = 0.0f;
    float mouseY = 0.0f;
    GetMouseLocalPosition(mouseX, mouseY);
    // A release where the press was keeps the piece lifted for the next drop.
    if (mouseX != m_PressX || mouseY != m_PressY) {
        PutDown();
        NotifyGoodAction();
        RedrawPieces();
    }
    // Cleared on both paths, so a piece that stays lifted no longer follows the pointer until the
    // next press.
    m_PressX = -1.0f;
    m_PressY = -1.0f;
    // Works on grid positions, which are current even if the piece is still lifted. Every player
    // piece counts, usable or not, because Init marks each one valid.
    if (IsTangramSolved(m_Players, m_Targets)) {
        OnSolved();
    }
}

void Tangrams::OnMouseUpOutside(const WeakHandle& handle, int32_t button)
{
    if (handle == GetHandle() && button == kLeftButton && m_Selected != kNoPiece) {
        // Puts the piece down wherever the pointer was let go. Clearing the selection is enough to
        // stop OnUpdate, although the press point stays set.
        PutDown();
        RedrawPieces();
    }
}

void Tangrams::OnSolved()
{
    ReportToHost(*this, String(u"SOLVED"));
    PlayGameSound(u"Find_item");
    // Input is turned off so that the finished arrangement cannot be dragged apart or reported
    // again.
    SetInputEnabled(false);
    ChangeGameMessage(*this, String(u"|S|MSG|Done! Now the door should swing open.|"), String(), String(u"tangram_popup"));
}

} // namespace Petalwick
