/*
 * Owns the cards of twenty-one and deals them in random order. m_Cards keeps them alive, while the
 * draw and used lists hold bare pointers into it; a drawn card is in neither list until PutBack or
 * AddUsed takes it. Build has to run once before the first Draw.
 */
#include "game/minigames/CardDeck.h"

#include "engine/core/Random.h"
#include "engine/scene/Instance_Movie.h"
#include "game/minigames/TwentyOneBoard.h"
#include "game/minigames/TwentyOneCard.h"
#include "game/minigames/TwentyOneRules.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

CardDeck::CardDeck(TwentyOneBoard& board)
    : m_Board(board), m_Look(board.FindDescendant(KavellEngine::String(u"deck")))
{
}

CardDeck::~CardDeck() = default;

void CardDeck::Build()
{
    for (int32_t rank = 0; rank < kTwentyOneRanks; ++rank) {
        for (int32_t suit = 0; suit < kTwentyOneSuits; ++suit) {
            m_Cards.push_back(std::make_unique<Card>(m_Board, rank, suit));
            m_DrawList.push_back(m_Cards.back().get());
        }
    }
    Shuffle();
}

void CardDeck::Shuffle()
{
    std::vector<Card*> left;
    left.swap(m_DrawList);
    while (!left.empty()) {
        const auto picked = KavellEngine::GetThreadRandom().Next() % static_cast<uint32_t>(left.size());
        m_DrawList.push_back(left[picked]);
        left.erase(left.begin() + picked);
    }
}

Card* CardDeck::Draw()
{
    if (m_DrawList.empty()) {
        return nullptr;
    }
    Card* card = m_DrawList.back();
    m_DrawList.pop_back();
    UpdateLook();
    return card;
}

void CardDeck::TakeBackUsed()
{
    for (Card* card : m_Used) {
        card->SetDraggable(true);
        // No shuffle happens here: unless Shuffle follows, the card used last is drawn next.
        m_DrawList.push_back(card);
    }
    m_Used.clear();
}

void CardDeck::UpdateLook()
{
    auto* look = InstanceAs<KavellEngine::Instance_Movie>(m_Look);
    if (!look) {
        return;
    }
    const size_t left = m_DrawList.size();
    look->SetVisible(left > 0);
    // 35 or more cards show frame 0, 18 to 34 frame 1, and fewer frame 2.
    look->SetFrame(left >= 35 ? 0 : left >= 18 ? 1 : 2);
}

} // namespace Petalwick
