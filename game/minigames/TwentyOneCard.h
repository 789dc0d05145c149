#pragma once

#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/scene/DraggableMovie.h"

namespace KavellEngine {
class Instance_Movie;
}

namespace Petalwick {

class TwentyOneBoard;

// One playing card of twenty-one: a movie "Card<rank><suit>" made inside the table from the
// definition "Card", whose frame is the suit and whose child "card_<suit name>" shows the rank.
// The card handles its movie's events: the player drags it while the table plays.
class Card : public KavellEngine::DraggableMovie {
public:
    static constexpr char16_t kDefinition[] = u"Card";

    Card(TwentyOneBoard& board, int32_t rank, int32_t suit);
    ~Card() override;
    Card(const Card&) = delete;
    Card& operator=(const Card&) = delete;

    int32_t GetRank() const { return m_Rank; }
    int32_t GetSuit() const { return m_Suit; }
    KavellEngine::Instance_Movie* GetMovie() const;
    bool IsDraggable() const { return m_Draggable; }
    void SetDraggable(bool draggable);
    void SetFaceShown(bool shown) { SetChildShown(m_Face, shown); }
    void SetFadeoutShown(bool shown) { SetChildShown(m_Fadeout, shown); }
    void SetHighlightShown(bool shown) { SetChildShown(m_MouseOver, shown); }
    // The card's top left in the table, and its size.
    float GetX() const;
    float GetY() const;
    void MoveTo(float x, float y);
    // The centre of the card on screen.
    void GetCentre(float& x, float& y) const;
    // Keeps a dragged card inside the popup's "frame".
    virtual void ClampDrag();

    // DraggableMovie
    // The card on top takes the press, so that the cards under it are not picked up with it.
    bool EatsMouse(const KavellEngine::WeakHandle&) override { return true; }
    void OnMouseDown(const KavellEngine::WeakHandle& movie, int32_t button) override;
    void OnMouseOver(const KavellEngine::WeakHandle& movie) override;
    void OnMouseLeave(const KavellEngine::WeakHandle& movie) override;
    void OnUpdate(const KavellEngine::WeakHandle& movie) override;
    void OnDrop() override;
    void OnDragStart() override;
    // A card goes where the table puts it, never back to where its drag began.
    void ResetPosition() override {}

private:
    void SetChildShown(const KavellEngine::WeakHandle& child, bool shown) const;

    TwentyOneBoard& m_Board;
    int32_t m_Rank;
    int32_t m_Suit;
    KavellEngine::WeakHandle m_Face;
    KavellEngine::WeakHandle m_Fadeout;
    KavellEngine::WeakHandle m_MouseOver;
    bool m_Draggable = true;
};

} // namespace Petalwick
