#pragma once

#include <cstdint>

namespace Petalwick {

// The pieces ticked on the current tray of the jeweller's matching puzzle: two ticks decide,
// and only the tray's own pair ("combination_1" and "combination_2") is right.
class TrayTicks {
public:
    enum class Outcome { OneTicked, RightPair, WrongPair, Unticked };

    // A piece was ticked (or unticked); rightPairTicked tells whether both pieces of the pair
    // now stand ticked. Either pair outcome leaves the count at 0, since the tray is unticked.
    Outcome Change(bool ticked, bool rightPairTicked);
    void Clear() { m_Ticked = 0; }
    int32_t GetTicked() const { return m_Ticked; }

private:
    int32_t m_Ticked = 0;
};

// Which tray is on and how many there are, as saved with the popup.
struct TrayProgress {
    int32_t m_Level = 0;
    int32_t m_CurrentTray = 0;
    int32_t m_TrayCount = 0;

    // The trays still to match, shown on the counter; the tray after the last shows 0.
    int32_t TraysLeft() const { return m_TrayCount - m_CurrentTray + 1; }
    // A save that names no tray of the puzzle (or one past the last, when it was won).
    bool IsValid() const { return m_TrayCount >= 1 && m_CurrentTray >= 1 && m_CurrentTray <= m_TrayCount + 1; }
};

} // namespace Petalwick
