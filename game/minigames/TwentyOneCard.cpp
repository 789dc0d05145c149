/*
 * Ties a card of the table to its movie and filters the pointer. Presses are checked against the
 * table's state and the draggable flag before they go on to DraggableMovie; drag start and drop
 * are reported to the board, which decides where the card ends up. The card itself only keeps a
 * drag inside the popup's frame. The movie is held by handle and looked up at each use, so methods
 * allow for its being gone.
 */
#include "game/minigames/TwentyOneCard.h"

#include <algorithm>
#include <array>

#include "engine/core/Format.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/UserInterface.h"
#include "game/minigames/GamePopup.h"
#include "game/minigames/TwentyOneBoard.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::WeakHandle;

namespace {

constexpr std::array<const char16_t*, 4> kSuitNames = {u"hearts", u"diamonds", u"spades", u"clubs"};

WeakHandle ChildHandle(const KavellEngine::Instance_Movie* movie, const String& name)
{
    return movie ? movie->FindDescendant(name) : WeakHandle();
}

} // namespace

// The suit must be 0 to 3, as it indexes kSuitNames. Being one digit at the end, it keeps names
// distinct: rank 11 of suit 2 is "Card112". If the child cannot be made, the constructor stops
// before Attach and the card stays without a movie.
Card::Card(TwentyOneBoard& board, int32_t rank, int32_t suit) : m_Board(board), m_Rank(rank), m_Suit(suit)
{
    const WeakHandle made =
        board.CreateChild(String(kDefinition), KavellEngine::Format(u"Card%d%d", rank, suit), nullptr);
    auto* movie = InstanceAs<KavellEngine::Instance_Movie>(made);
    if (!movie) {
        return;
    }
    movie->SetFrame(static_cast<uint32_t>(suit));
    m_Face = ChildHandle(movie, String(u"card_") + String(kSuitNames[static_cast<size_t>(suit)]));
    if (auto* face = InstanceAs<KavellEngine::Instance_Movie>(m_Face)) {
        face->SetFrame(static_cast<uint32_t>(rank));
    }
    m_Fadeout = ChildHandle(movie, String(u"depot_card_fadeout"));
    m_MouseOver = ChildHandle(movie, String(u"card_mouse_over"));
    SetFaceShown(false);
    SetFadeoutShown(false);
    SetHighlightShown(false);
    Attach(made);
}

Card::~Card()
{
    // The movie may outlive the card when the table goes first; it must not call back into it.
    if (auto* movie = GetMovie(); movie && movie->GetEventHandler() == this) {
        movie->SetEventHandler(nullptr);
    }
}

KavellEngine::Instance_Movie* Card::GetMovie() const
{
    return InstanceAs<KavellEngine::Instance_Movie>(m_Movie);
}

void Card::SetChildShown(const WeakHandle& child, bool shown) const
{
    if (auto* instance = child.GetAs<KavellEngine::Instance_Base>()) {
        instance->SetVisible(shown);
    }
}

// Locking a card also ends a drag under way, so OnUpdate stops clamping it once the table has
// placed it.
void Card::SetDraggable(bool draggable)
{
    m_Draggable = draggable;
    if (!draggable) {
        m_Dragging = false;
    }
}

float Card::GetX() const
{
    const auto* movie = GetMovie();
    return movie ? movie->GetX() : 0.0f;
}

float Card::GetY() const
{
    const auto* movie = GetMovie();
    return movie ? movie->GetY() : 0.0f;
}

void Card::MoveTo(float x, float y)
{
    SetPosition(x, y);
}

// Takes the middle of the movie's bounds: left 100 and right 180 give x 140. Without a movie both
// results are 0.
void Card::GetCentre(float& x, float& y) const
{
    x = 0.0f;
    y = 0.0f;
    if (auto* movie = GetMovie()) {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        movie->GetBounds(left, top, right, bottom);
        x = (left + right) * 0.5f;
        y = (top + bottom) * 0.5f;
    }
}

void Card::OnMouseDown(const WeakHandle& movie, int32_t button)
{
    if (m_Draggable && m_Board.GetState() == TwentyOneBoard::kPlaying) {
        DraggableMovie::OnMouseDown(movie, button);
    }
}

void Card::OnMouseOver(const WeakHandle& movie)
{
    if (m_Board.GetState() == TwentyOneBoard::kPlaying && m_Draggable) {
        SetHighlightShown(true);
        if (auto* own = GetMovie()) {
            own->MoveToFront();
        }
    }
    DraggableMovie::OnMouseOver(movie);
}

void Card::OnMouseLeave(const WeakHandle& movie)
{
    if (m_Board.GetState() == TwentyOneBoard::kPlaying) {
        SetHighlightShown(false);
    }
    DraggableMovie::OnMouseLeave(movie);
}

void Card::OnUpdate(const WeakHandle& movie)
{
    DraggableMovie::OnUpdate(movie);
    if (m_Dragging) {
        // Runs after the base update, so the clamp has the last word on the position.
        ClampDrag();
    }
}

void Card::ClampDrag()
{
    KavellEngine::Instance_Movie* movie = GetMovie();
    Popup* popup = GamePopup(m_Board);
    auto* frame = popup ? InstanceAs<KavellEngine::Instance_Movie>(popup->FindDescendant(String(u"frame")))
                        : nullptr;
    if (!movie || !frame) {
        return;
    }
    // The frame's box in the table's own coordinates.
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    frame->GetBounds(left, top, right, bottom);
    m_Board.GlobalToLocal(left, top);
    m_Board.GlobalToLocal(right, bottom);
    const float width = movie->GetWidth();
    const float height = movie->GetHeight();
    // With left 0, right 500 and a card 80 wide, x stays within 23 to 428. The max keeps the upper
    // limit from falling below the lower, which std::clamp does not allow; in too narrow a frame
    // the card is pinned at left + 23.
    const float x = std::clamp(movie->GetX(), left + 23.0f, std::max(left + 23.0f, right - width + 8.0f));
    const float y = std::clamp(movie->GetY(), top + 16.0f, std::max(top + 16.0f, bottom - height + 5.0f));
    movie->SetPosition(x, y);
}

void Card::OnDrop()
{
    DraggableMovie::OnDrop();
    // Told last, after the base class has handled the drop, so the place the board gives the card
    // stands.
    m_Board.OnCardDropped();
}

void Card::OnDragStart()
{
    // The board takes the top of its initial stack, which need not be this card, and ignores the
    // call while another card is held.
    m_Board.OnCardPicked(*this);
}

} // namespace Petalwick
