/*
 * Holds the digits of a lock's wheels and compares them with a combination. Callers number wheels
 * from 1 while the vector starts at 0, so each access checks the wheel and subtracts 1.
 */
#include "game/scenes/CombinationWheels.h"

#include <cstddef>

namespace Petalwick {

CombinationWheels::CombinationWheels(int32_t count, int32_t low, int32_t high, int32_t start)
    : m_Values(static_cast<size_t>(count > 0 ? count : 0), start), m_Low(low), m_High(high)
{
}

bool CombinationWheels::Turn(int32_t wheel)
{
    if (!HasWheel(wheel)) {
        return false;
    }
    int32_t& value = m_Values[static_cast<size_t>(wheel - 1)];
    // With a range of 1 to 9, 8 turns to 9 and 9 to 1.
    value = value >= m_High ? m_Low : value + 1;
    return true;
}

int32_t CombinationWheels::GetValue(int32_t wheel) const
{
    return HasWheel(wheel) ? m_Values[static_cast<size_t>(wheel - 1)] : -1;
}

void CombinationWheels::SetAll(int32_t value)
{
    for (int32_t& wheel : m_Values) {
        wheel = value;
    }
}

bool CombinationWheels::ShowsDigit(int32_t wheel, const std::vector<int32_t>& combination) const
{
    // The lengths are compared first, so the index is valid in both vectors.
    return HasWheel(wheel) && combination.size() == m_Values.size() &&
           m_Values[static_cast<size_t>(wheel - 1)] == combination[static_cast<size_t>(wheel - 1)];
}

bool CombinationWheels::Shows(const std::vector<int32_t>& combination) const
{
    // A lock without wheels stays shut even for an empty combination.
    return !m_Values.empty() && combination == m_Values;
}

} // namespace Petalwick
