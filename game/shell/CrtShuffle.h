#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/core/Random.h"

namespace Petalwick {

// A standard random shuffle driven by the C runtime's generator, which the game seeds with the
// tick count before it shuffles.
template <typename Sequence>
void CrtShuffle(Sequence& sequence)
{
    for (size_t i = sequence.size(); i > 1; --i) {
        std::swap(sequence[i - 1], sequence[static_cast<size_t>(KavellEngine::CrtRand()) % i]);
    }
}

// Shuffles again while the first element must not stand first, a bounded number of times: when
// every element is one of those (a list whose entries all name the same item), no shuffle could
// ever end it. Should the draws run out, the first element that may stand first is moved there.
template <typename Sequence, typename Predicate>
void CrtShuffleUntilFirstIsNot(Sequence& sequence, Predicate mustNotBeFirst, int maxAttempts)
{
    if (sequence.size() < 2) {
        return;
    }
    for (int attempt = 0; attempt < maxAttempts && mustNotBeFirst(sequence.front()); ++attempt) {
        CrtShuffle(sequence);
    }
    if (mustNotBeFirst(sequence.front())) {
        const auto allowed = std::find_if_not(sequence.begin(), sequence.end(), mustNotBeFirst);
        if (allowed != sequence.end()) {
            std::iter_swap(sequence.begin(), allowed);
        }
    }
}

} // namespace Petalwick
