#pragma once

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

} // namespace Petalwick
