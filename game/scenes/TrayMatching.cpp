#include "game/scenes/TrayMatching.h"

namespace Petalwick {

TrayTicks::Outcome TrayTicks::Change(bool ticked, bool rightPairTicked)
{
    if (!ticked) {
        // An untick the tray made itself never drives the count below zero.
        if (m_Ticked > 0) {
            --m_Ticked;
        }
        return Outcome::Unticked;
    }
    if (++m_Ticked < 2) {
        return Outcome::OneTicked;
    }
    m_Ticked = 0;
    return rightPairTicked ? Outcome::RightPair : Outcome::WrongPair;
}

} // namespace Petalwick
