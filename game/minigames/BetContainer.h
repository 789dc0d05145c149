#pragma once

#include <cstdint>

namespace Petalwick {

// The range of bets a casino game's panel carries. The games take their stakes from their own
// buttons, so nothing steers by it; a range counts as valid only when both ends are above 0.
struct BetContainer {
    void ValidateBets() { m_BetsValid = m_MinBet > 0 && m_MaxBet > 0; }

    int32_t m_MinBet = 0;
    int32_t m_MaxBet = 0;
    bool m_BetsValid = false;
};

} // namespace Petalwick
