#pragma once

#include <memory>
#include <vector>

#include "engine/core/Handle.h"

namespace Petalwick {

class Card;
class TwentyOneBoard;

// Twenty-one's 52 cards: those still to draw (drawn from the end), those used up by the piles,
// and the table's "deck" movie, whose picture thins out as the cards go.
class CardDeck {
public:
    explicit CardDeck(TwentyOneBoard& board);
    ~CardDeck();
    CardDeck(const CardDeck&) = delete;
    CardDeck& operator=(const CardDeck&) = delete;

    // The 13 ranks of each of the 4 suits, then shuffled.
    void Build();
    // Each card in turn taken at random from what is left, with the engine's generator.
    void Shuffle();
    // The next card to draw, null when none is left.
    Card* Draw();
    // A drawn card goes back to be drawn next.
    void PutBack(Card& card) { m_DrawList.push_back(&card); }
    void AddUsed(Card& card) { m_Used.push_back(&card); }
    // The used cards go back to be drawn, draggable again.
    void TakeBackUsed();
    void UpdateLook();

    // The cards to draw, the next last; a deal may be arranged through it.
    std::vector<Card*>& GetDrawList() { return m_DrawList; }
    const std::vector<Card*>& GetDrawList() const { return m_DrawList; }
    const std::vector<std::unique_ptr<Card>>& GetCards() const { return m_Cards; }

private:
    TwentyOneBoard& m_Board;
    std::vector<Card*> m_DrawList;
    std::vector<Card*> m_Used;
    std::vector<std::unique_ptr<Card>> m_Cards;
    KavellEngine::WeakHandle m_Look;
};

} // namespace Petalwick
