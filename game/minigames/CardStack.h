#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/String.h"

namespace KavellEngine {
class Instance_Movie;
}

namespace Petalwick {

class Card;
class TwentyOneBoard;

// A pile of twenty-one's table: cards laid on its frame movie, the first at an offset from the
// frame's position and each further one at an offset from the card below. A card is taken when
// its centre lies on the frame (an empty pile) or on the top card, while there is room.
class CardStack {
public:
    struct Layout {
        size_t capacity;
        const char16_t* frameName;
        float firstX;
        float firstY;
        float furtherX;
        float furtherY;
    };

    CardStack(TwentyOneBoard& board, const Layout& layout, const KavellEngine::String& frameName);
    virtual ~CardStack() = default;
    CardStack(const CardStack&) = delete;
    CardStack& operator=(const CardStack&) = delete;

    // On top without a test.
    virtual void Push(Card& card);
    // The top card taken off; null for an empty pile.
    virtual Card* Pop();
    // The card is taken where it was let go, or refused.
    virtual bool Drop(Card& card);
    // The card goes back onto the pile from wherever it is.
    virtual bool Return(Card& card);
    // Every card leaves, hidden, for the deck's used cards.
    virtual void Clear();

    const std::vector<Card*>& GetCards() const { return m_Cards; }
    Card* GetTop() const { return m_Cards.empty() ? nullptr : m_Cards.back(); }
    bool IsFull() const { return m_Cards.size() >= m_Layout.capacity; }
    bool IsEmpty() const { return m_Cards.empty(); }
    KavellEngine::Instance_Movie* GetFrame() const;

protected:
    TwentyOneBoard& m_Board;
    Layout m_Layout;
    std::vector<Card*> m_Cards;
    KavellEngine::WeakHandle m_Frame;
};

// One of the four piles that count: 21 or five cards score.
class GameStack : public CardStack {
public:
    static constexpr Layout kLayout{5, u"game_stack_frame_%d", 10.0f, 10.0f, 0.0f, 30.0f};
    static constexpr float kEffectSeconds = 0.5f;

    GameStack(TwentyOneBoard& board, int32_t index);

    int32_t Value() const;
    // Shows the value, 9 further right when it has one digit.
    void ShowValue(int32_t value);
    void Clear() override;
    void QueueEffect(const char16_t* name) { m_Effects.emplace_back(name); }
    // The last queued effect plays once the one before has had its time.
    void UpdateEffects();
    void SpawnOnFrame(const char16_t* effect, float x, float y) const;
    const std::vector<std::u16string>& GetQueuedEffects() const { return m_Effects; }

private:
    void PlayNextEffect();

    KavellEngine::WeakHandle m_Counter;
    float m_CounterX = 0.0f;
    std::vector<std::u16string> m_Effects;
    float m_EffectTimer = 0.0f;
};

// The current card and the one under it.
class InitialStack : public CardStack {
public:
    static constexpr Layout kLayout{2, u"initial_stack_frame", 34.0f, 29.0f, 0.0f, 0.0f};
    explicit InitialStack(TwentyOneBoard& board);
};

// The discard pile of three places.
class DepotStack : public CardStack {
public:
    static constexpr Layout kLayout{3, u"depot_stack_frame", 10.0f, 10.0f, 25.0f, 25.0f};
    explicit DepotStack(TwentyOneBoard& board);
    void Clear() override;
};

// A counter of the table shows the value, 9 further right of its place when it has one digit.
void ShowAlignedNumber(const KavellEngine::WeakHandle& counter, float baseX, int32_t value);

} // namespace Petalwick
