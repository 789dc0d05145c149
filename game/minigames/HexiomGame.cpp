/*
 * Lets the player exchange the contents of two board cells by dragging, while the piece movies
 * stay tied to their cells. SetUp builds the board and records home positions; a press picks a
 * piece, updates carry it, and a release over another piece swaps the cells in m_Board, after
 * which Redraw sends the movie home and repaints it. The handlers share m_Dragged, where -1 means
 * no drag, and reset it before redrawing. A solved board is reported to the popup's panel and
 * input is switched off.
 */
#include "game/minigames/HexiomGame.h"

#include "engine/core/Format.h"
#include "game/minigames/GamePopup.h"
#include "game/minigames/HexiomPP.h"
#include "game/minigames/PointerHits.h"
#include "game/minigames/bindings/MinigameBindings.h"
#include "game/shell/GameSound.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(HexiomGame, KavellEngine::Container, u"HexiomGame", &RegisterHexiomGameScript)

namespace {

// The connector children of a piece, by direction.
constexpr const char16_t* kConnectorNames[HexiomBoard::kDirectionCount] = {u"tl", u"l", u"bl", u"br", u"r", u"tr"};
constexpr uint32_t kAlphaBlend = 1;
constexpr uint32_t kAdditive = 2;
constexpr float kUnmatchedOpacity = 0.5f;
constexpr int32_t kLeftButton = 0;

// Compares the two bounding boxes; touching an edge still counts as inside.
bool Inside(Instance_Base& inner, Instance_Base& outer)
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float areaLeft = 0.0f;
    float areaTop = 0.0f;
    float areaRight = 0.0f;
    float areaBottom = 0.0f;
    inner.GetBounds(left, top, right, bottom);
    outer.GetBounds(areaLeft, areaTop, areaRight, areaBottom);
    return left >= areaLeft && top >= areaTop && right <= areaRight && bottom <= areaBottom;
}

} // namespace

// Gives null for a number outside the pieces, so callers can pass m_Dragged or a failed lookup of
// -1 without testing it first.
Instance_Movie* HexiomGame::PieceMovie(int32_t piece) const
{
    return piece >= 0 && piece < kPieceCount ? InstanceAs<Instance_Movie>(m_Pieces[static_cast<size_t>(piece)].handle)
                                             : nullptr;
}

void HexiomGame::OnReady(const WeakHandle& handle)
{
    Container::OnReady(handle);
    if (handle == GetHandle()) {
        SetUp();
    }
}

void HexiomGame::SetUp()
{
    auto* parent = dynamic_cast<Instance_Movie*>(GetParent());
    m_GameBounds = parent ? parent->FindChildByPath(String(u"game_bounds")) : WeakHandle();
    m_Dragged = -1;
    m_Board.Generate(kDifficulty);
    for (int32_t piece = 0; piece < kPieceCount; ++piece) {
        Piece& entry = m_Pieces[static_cast<size_t>(piece)];
        entry.handle = FindChildByPath(KavellEngine::Format(u"hex%d", piece));
        if (Instance_Base* movie = entry.handle.GetAs<Instance_Base>()) {
            // The home position belongs to the cell and is read before any drag moves the movie,
            // because Redraw restores it after each drop or cancel.
            entry.homeX = movie->GetX();
            entry.homeY = movie->GetY();
        }
    }
    // A board its host knows solved shows itself solved and takes no drags.
    const HexiomPP* host = GameHost<HexiomPP>(*this);
    // The host looks the game up by its instance name, the same name TestWin reports, so the two
    // have to agree. Without such a host the board counts as unsolved and is shuffled.
    const bool solved = host && host->IsGameWon(GetName());
    SetInputEnabled(!solved);
    if (!solved) {
        m_Board.Shuffle();
    }
    Redraw();
}

void HexiomGame::Redraw()
{
    for (int32_t cell = 0; cell < kPieceCount; ++cell) {
        Instance_Movie* piece = PieceMovie(cell);
        if (!piece) {
            continue;
        }
        const Piece& entry = m_Pieces[static_cast<size_t>(cell)];
        // The movie goes back to its own cell even after a swap; the exchange shows only because
        // both cells now hold other edges.
        piece->SetPosition(entry.homeX, entry.homeY);
        for (int32_t direction = 0; direction < HexiomBoard::kDirectionCount; ++direction) {
            Instance_Base* connector = ChildAs<Instance_Base>(piece, kConnectorNames[direction]);
            if (!connector) {
                continue;
            }
            const int32_t value = m_Board.GetEdge(cell, direction);
            // Besides hiding empty sides, this keeps the value within the kColours table that is
            // indexed below.
            if (value <= 0 || value > HexiomBoard::kColourCount) {
                connector->SetVisible(false);
                continue;
            }
            connector->SetVisible(true);
            connector->SetColor(HexiomBoard::kColours[static_cast<size_t>(value)]);
            connector->SetMaterial(kAlphaBlend);
            connector->SetOpacity(m_Board.EdgeMatches(cell, direction) ? 1.0f : kUnmatchedOpacity);
        }
        piece->SetMaterial(cell == m_Dragged ? kAdditive : kAlphaBlend);
        piece->SetOpacity(1.0f);
    }
}

// The dragged piece lies under the pointer itself, so a drop has to skip it to find the piece
// beneath. Where pieces overlap, the lowest number wins, whatever the drawing order.
int32_t HexiomGame::PieceUnderMouse(int32_t skip) const
{
    for (int32_t piece = 0; piece < kPieceCount; ++piece) {
        Instance_Movie* movie = PieceMovie(piece);
        if (piece != skip && movie && IsUnderMouse(*movie)) {
            return piece;
        }
    }
    return -1;
}

void HexiomGame::OnMouseDown(const WeakHandle& handle, int32_t button)
{
    Container::OnMouseDown(handle, button);
    if (handle != GetHandle() || button != kLeftButton) {
        return;
    }
    m_Dragged = PieceUnderMouse(-1);
    if (Instance_Movie* piece = PieceMovie(m_Dragged)) {
        // The piece is raised within the game and then the game among its own siblings, so that
        // the dragged piece is not drawn behind either.
        piece->MoveToFront();
        MoveToFront();
        PlayGameSound(u"hex_sets_on_place");
    }
}

void HexiomGame::OnUpdate(const WeakHandle& handle)
{
    if (handle == GetHandle() && m_Dragged >= 0) {
        Drag();
    }
}

void HexiomGame::Drag()
{
    Instance_Movie* piece = PieceMovie(m_Dragged);
    Instance_Movie* first = PieceMovie(0);
    if (!piece || !first) {
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    // The pointer comes in global coordinates, while a position is relative to the parent, so it
    // has to be converted before use.
    GetMouseGlobalPosition(*this, x, y);
    if (Instance_Base* parent = piece->GetParent()) {
        parent->GlobalToLocal(x, y);
    }
    // The offset is half the size of piece 0 whichever piece is dragged: at a width of 80, a
    // pointer at x 200 places the piece at x 160.
    piece->SetPosition(x - first->GetWidth() / 2.0f, y - first->GetHeight() / 2.0f);
    Instance_Base* area = m_GameBounds.GetAs<Instance_Base>();
    // The whole piece has to stay within the area, not just the pointer. Without a "game_bounds"
    // child the drag has no limit.
    if (area && !Inside(*piece, *area)) {
        CancelDrag();
    }
}

void HexiomGame::CancelDrag()
{
    // Clearing this also makes the later button release do nothing, so a cancelled drag cannot end
    // in a swap.
    m_Dragged = -1;
    Redraw();
    PlayGameSound(u"ui_60_wrong_action_puzzles");
}

void HexiomGame::OnMouseUp(const WeakHandle& handle, int32_t button)
{
    if (handle != GetHandle() || button != kLeftButton || m_Dragged < 0) {
        return;
    }
    const int32_t target = PieceUnderMouse(m_Dragged);
    if (target >= 0) {
        // The swap comes before the win test, which reads the board, and before the redraw, which
        // shows the new contents. A drop on no piece leaves the board as it was.
        m_Board.Swap(target, m_Dragged);
        TestWin();
    }
    m_Dragged = -1;
    Redraw();
    PlayGameSound(target >= 0 ? u"hex_on_click" : u"ui_60_wrong_action_puzzles");
}

void HexiomGame::OnMouseUpOutside(const WeakHandle& handle, int32_t button)
{
    if (handle == GetHandle() && button == kLeftButton && m_Dragged >= 0) {
        CancelDrag();
    }
}

void HexiomGame::TestWin()
{
    if (!m_Board.IsSolved()) {
        return;
    }
    // The event is the game's own name, which HexiomPP::OnAction turns into the index of the win
    // flag to set.
    ReportToHost(*this, GetName());
    PlayGameSound(u"one_hexion_finished");
    SetInputEnabled(false);
    ChangeGameMessage(*this, String(u"|S|MSG|There! That should trigger the elevator doors to open. Fingers crossed...|"),
                      String(), GetName());
}

} // namespace Petalwick
