/*
 * Fills the slots holding -1 from the front, then drops the oldest press for each new one: 2, 0, 1
 * followed by 3 gives 0, 1, 3.
 */
#include "game/scenes/BellSequence.h"

#include <algorithm>

namespace Petalwick {

bool BellPresses::Press(int32_t bell)
{
    if (bell < 0 || bell >= kBellCount) {
        return false;
    }
    const auto empty = std::find(m_Presses.begin(), m_Presses.end(), -1);
    if (empty != m_Presses.end()) {
        *empty = bell;
    } else {
        std::rotate(m_Presses.begin(), m_Presses.begin() + 1, m_Presses.end());
        m_Presses.back() = bell;
    }
    return Matches();
}

} // namespace Petalwick
