#pragma once

#include <cstdint>
#include <vector>

#include "game/minigames/PerfectMatchFile.h"

namespace Petalwick {

// One card of a deal as the table keeps it.
struct CardSlot {
    int32_t state = 0;
    // The last state of 2 or more the card was in, which it goes back to after being placed.
    int32_t lastState = 2;
    int32_t kind = CardType::kNumbered;
    uint32_t frame = 0;
    // The place within its group, and the card's size.
    float x = 0.0f;
    float y = 0.0f;
    float width = 80.0f;
    float height = 80.0f;
};

// What one deal of the concentration table keeps: a copy of the table's state, the state play
// returns to after a hint or a solve, the cards not yet removed, whether two cards are open (no
// card may then be opened), the peek's time left and the cards in their dealt order.
struct DealRecord {
    static constexpr int32_t kPlayState = 4;

    int32_t state = 0;
    int32_t returnState = kPlayState;
    uint32_t cardsLeft = 0;
    bool busy = true;
    float peekTimer = 0.0f;
    std::vector<CardSlot> slots;
    float time = 0.0f;

    // One card fewer left, never fewer than none.
    void RemoveCard()
    {
        if (cardsLeft > 0) {
            --cardsLeft;
        }
    }
};

// The cards of a level in dealt order, drawn with the C library's generator: its jokers, clocks
// and mixers (each as the last type of its kind in the file), then pairs of numbered cards of
// its card set, each type once until all were used, then shuffled. A level that IsDealableLevel
// refuses is dealt as far as its cards go.
std::vector<CardSlot> DealLevel(const LevelRecord& level, const std::vector<CardType>& cardTypes);

} // namespace Petalwick
