#pragma once

#include <cstdint>
#include <vector>

namespace Petalwick {

// The number wheels of a lock close-up (the safe, the safe lock, the wooden box): each shows a
// digit from low to high, starts at the start digit and one turn adds 1, wrapping to low.
// Wheels are numbered from 1, as their movies "number_1"... are.
class CombinationWheels {
public:
    CombinationWheels(int32_t count, int32_t low, int32_t high, int32_t start = 1);

    int32_t GetCount() const { return static_cast<int32_t>(m_Values.size()); }
    bool HasWheel(int32_t wheel) const { return wheel >= 1 && wheel <= GetCount(); }
    // False, and nothing turns, for a wheel that does not exist.
    bool Turn(int32_t wheel);
    // The digit wheel shows; -1 for a wheel that does not exist.
    int32_t GetValue(int32_t wheel) const;
    void SetAll(int32_t value);
    // Whether that wheel shows its digit of the combination.
    bool ShowsDigit(int32_t wheel, const std::vector<int32_t>& combination) const;
    // Whether every wheel shows the combination; a combination of another length never opens.
    bool Shows(const std::vector<int32_t>& combination) const;

private:
    std::vector<int32_t> m_Values;
    int32_t m_Low;
    int32_t m_High;
};

} // namespace Petalwick
