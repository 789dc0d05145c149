/*
 * Builds a level's shuffled cards in three passes over one list of pointers: special kinds first,
 * then pairs from the level's card set, then random removal into the returned slots. The pointers
 * refer to elements of the caller's cardTypes, which has to stay unchanged during the deal. Each
 * random pick advances the C generator, so reordering the passes changes the deal a given seed
 * gives.
 */
#include "game/minigames/DealRecord.h"

#include <cstddef>

#include "engine/core/Random.h"

namespace Petalwick {

namespace {

const CardType* LastOfKind(const std::vector<CardType>& cardTypes, int32_t kind)
{
    const CardType* found = nullptr;
    for (const CardType& type : cardTypes) {
        if (type.kind == kind) {
            found = &type;
        }
    }
    return found;
}

void AppendCards(std::vector<const CardType*>& deal, const CardType* type, uint32_t count)
{
    // A null type, when no card of that kind exists, adds nothing whatever the count.
    for (uint32_t i = 0; type && i < count; ++i) {
        deal.push_back(type);
    }
}

// rand() mod n, with n at least 1.
size_t CrtIndex(size_t count)
{
    return static_cast<size_t>(KavellEngine::CrtRand()) % count;
}

} // namespace

std::vector<CardSlot> DealLevel(const LevelRecord& level, const std::vector<CardType>& cardTypes)
{
    std::vector<const CardType*> candidates;
    for (const CardType& type : cardTypes) {
        if (type.IsOfCardSet(level.cardSet)) {
            candidates.push_back(&type);
        }
    }
    const std::vector<const CardType*> cardSet = candidates;

    std::vector<const CardType*> deal;
    AppendCards(deal, LastOfKind(cardTypes, CardType::kJoker), level.jokers);
    AppendCards(deal, LastOfKind(cardTypes, CardType::kClock), level.clocks);
    AppendCards(deal, LastOfKind(cardTypes, CardType::kMixer), level.mixers);
    // The special cards count toward the total: with a total of 20 and 4 specials, 8 passes add
    // the other 16. An empty card set has to end the loop here, because CrtIndex would divide by
    // zero.
    while (deal.size() < level.total && !cardSet.empty() && level.total <= kMostCardsDealt) {
        if (candidates.empty()) {
            candidates = cardSet;
        }
        const size_t picked = CrtIndex(candidates.size());
        deal.push_back(candidates[picked]);
        deal.push_back(candidates[picked]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(picked));
    }

    std::vector<CardSlot> slots;
    slots.reserve(deal.size());
    while (!deal.empty()) {
        const size_t picked = CrtIndex(deal.size());
        CardSlot slot;
        slot.kind = deal[picked]->kind;
        slot.frame = deal[picked]->frame;
        slots.push_back(slot);
        deal.erase(deal.begin() + static_cast<std::ptrdiff_t>(picked));
    }
    return slots;
}

} // namespace Petalwick
