/*
 * Keeps the card piles of the twenty-one table: a pile decides whether a dropped card lands on it,
 * lays it out, and hands its cards to the deck's used list when cleared. The piles hold bare
 * pointers to cards the deck owns, so the deck has to outlive their use. Drop judges by where the
 * card's centre lies, so the card must be in place before the call. Game piles add a value counter
 * and a queue of effects.
 */
#include "game/minigames/CardStack.h"

#include "engine/core/Format.h"
#include "engine/scene/BitmapNumber.h"
#include "engine/scene/Instance_Movie.h"
#include "game/minigames/CardDeck.h"
#include "game/minigames/TwentyOneBoard.h"
#include "game/minigames/TwentyOneCard.h"
#include "game/minigames/TwentyOneRules.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::String;

namespace {

bool Contains(KavellEngine::Instance_Base& instance, float x, float y)
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    instance.GetBounds(left, top, right, bottom);
    // The right and bottom edges are outside, so a point on the border of two adjoining areas
    // belongs to one of them only.
    return x >= left && x < right && y >= top && y < bottom;
}

} // namespace

CardStack::CardStack(TwentyOneBoard& board, const Layout& layout, const String& frameName)
    : m_Board(board), m_Layout(layout), m_Frame(board.FindDescendant(frameName))
{
    if (auto* frame = m_Frame.GetAs<KavellEngine::Instance_Base>()) {
        frame->SetVisible(true);
    }
}

KavellEngine::Instance_Movie* CardStack::GetFrame() const
{
    return InstanceAs<KavellEngine::Instance_Movie>(m_Frame);
}

void CardStack::Push(Card& card)
{
    // Does not check for a full pile, nor move or show the card; Drop does all of that.
    m_Cards.push_back(&card);
}

Card* CardStack::Pop()
{
    if (m_Cards.empty()) {
        return nullptr;
    }
    Card* top = m_Cards.back();
    m_Cards.pop_back();
    return top;
}

bool CardStack::Drop(Card& card)
{
    KavellEngine::Instance_Movie* frame = GetFrame();
    // On this and the later refusals the card is neither moved nor added, so the caller still has
    // to find a place for it.
    if (IsFull() || !frame) {
        return false;
    }
    float x = 0.0f;
    float y = 0.0f;
    card.GetCentre(x, y);
    if (m_Cards.empty()) {
        if (!Contains(*frame, x, y)) {
            return false;
        }
        card.MoveTo(frame->GetX() + m_Layout.firstX, frame->GetY() + m_Layout.firstY);
    } else {
        Card* top = m_Cards.back();
        KavellEngine::Instance_Movie* topMovie = top->GetMovie();
        // Once the pile has cards only the top one counts as the target; a drop on the bare frame
        // beside it is refused.
        if (!topMovie || !Contains(*topMovie, x, y)) {
            return false;
        }
        // Offsets add up from card to card: the third lies at the first one's place plus twice the
        // further step.
        card.MoveTo(top->GetX() + m_Layout.furtherX, top->GetY() + m_Layout.furtherY);
    }
    if (KavellEngine::Instance_Movie* movie = card.GetMovie()) {
        movie->MoveToFront();
        movie->SetVisible(true);
    }
    card.SetFaceShown(true);
    m_Cards.push_back(&card);
    return true;
}

bool CardStack::Return(Card& card)
{
    if (const KavellEngine::Instance_Movie* frame = GetFrame()) {
        // Brings the card to the frame so that Drop's test can succeed. With cards in the pile the
        // test is still against the top one, and a full pile still refuses.
        card.MoveTo(frame->GetX(), frame->GetY());
    }
    return Drop(card);
}

void CardStack::Clear()
{
    for (Card* card : m_Cards) {
        if (KavellEngine::Instance_Movie* movie = card->GetMovie()) {
            movie->SetVisible(false);
        }
        // The deck does not draw these cards again until TakeBackUsed is called.
        m_Board.GetDeck().AddUsed(*card);
    }
    m_Cards.clear();
}

GameStack::GameStack(TwentyOneBoard& board, int32_t index)
    : CardStack(board, kLayout, KavellEngine::Format(kLayout.frameName, index)),
      m_Counter(board.FindDescendant(KavellEngine::Format(u"TO_game_stack_value_counter_%d", index)))
{
    if (const auto* counter = m_Counter.GetAs<KavellEngine::Instance_Base>()) {
        // The resting place is kept because ShowAlignedNumber shifts the counter; working from its
        // current position would move it 9 further with each one-digit value.
        m_CounterX = counter->GetX();
    }
    ShowValue(0);
}

int32_t GameStack::Value() const
{
    std::vector<int32_t> ranks;
    ranks.reserve(m_Cards.size());
    for (const Card* card : m_Cards) {
        ranks.push_back(card->GetRank());
    }
    return TwentyOneValue(ranks);
}

void GameStack::ShowValue(int32_t value)
{
    ShowAlignedNumber(m_Counter, m_CounterX, value);
}

void GameStack::Clear()
{
    CardStack::Clear();
    ShowValue(0);
}

void GameStack::UpdateEffects()
{
    if (m_EffectTimer <= 0.0f && !m_Effects.empty()) {
        PlayNextEffect();
    } else {
        // Each call counts as a sixtieth of a second, so the wait is right only at 60 updates a
        // second. With an empty queue the timer runs on below zero, and the next effect added
        // starts at once.
        m_EffectTimer -= 1.0f / 60.0f;
    }
}

void GameStack::PlayNextEffect()
{
    // Copied before pop_back destroys the element. Taking from the end means the effect added last
    // plays first.
    const std::u16string name = m_Effects.back();
    m_Effects.pop_back();
    SpawnOnFrame(name.c_str(), 53.0f, 53.0f);
    m_EffectTimer = kEffectSeconds;
}

void GameStack::SpawnOnFrame(const char16_t* effect, float x, float y) const
{
    if (KavellEngine::Instance_Movie* frame = GetFrame()) {
        frame->SpawnParticleEffect(String(effect), String(), x, y);
    }
}

InitialStack::InitialStack(TwentyOneBoard& board) : CardStack(board, kLayout, String(kLayout.frameName)) {}

DepotStack::DepotStack(TwentyOneBoard& board) : CardStack(board, kLayout, String(kLayout.frameName)) {}

void DepotStack::Clear()
{
    // Has to come before the base's Clear, which empties m_Cards; otherwise the cards would go
    // back to the deck with the fadeout still shown.
    for (Card* card : m_Cards) {
        card->SetFadeoutShown(false);
    }
    CardStack::Clear();
}

void ShowAlignedNumber(const KavellEngine::WeakHandle& counter, float baseX, int32_t value)
{
    auto* number = InstanceAs<KavellEngine::BitmapNumber>(counter);
    if (!number) {
        return;
    }
    number->SetValue(value);
    // One digit sits in the middle of the two-digit place.
    number->SetPosition(value <= 9 ? baseX + 9.0f : baseX, number->GetY());
}

} // namespace Petalwick
