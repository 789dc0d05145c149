#pragma once

#include <array>
#include <cstdint>

namespace Petalwick {

inline constexpr int32_t kBellCount = 4;
inline constexpr int32_t kBellSequenceLength = 3;
using BellNumbers = std::array<int32_t, kBellSequenceLength>;

// The theatre bells remember the last three bells pressed, not the first three: a wrong bell
// followed by the three right ones still solves the sequence.
class BellPresses {
public:
    explicit BellPresses(const BellNumbers& sequence) : m_Sequence(sequence) { Clear(); }

    void Clear() { m_Presses.fill(-1); }
    // Records bell 0 to 3 and tells whether the last three presses now repeat the sequence.
    // A bell that does not exist is refused and changes nothing.
    bool Press(int32_t bell);
    bool Matches() const { return m_Presses == m_Sequence; }
    const BellNumbers& GetPresses() const { return m_Presses; }
    const BellNumbers& GetSequence() const { return m_Sequence; }

private:
    BellNumbers m_Sequence;
    BellNumbers m_Presses;
};

} // namespace Petalwick
