/*
 * Draws targets for the repair machine by adding up randomly picked switch values, and tests
 * whether a given number can be made from them at all.
 */
#include "game/minigames/RepairMachineRules.h"

#include <algorithm>
#include <vector>

#include "engine/core/Random.h"

namespace Petalwick {

namespace {

constexpr int32_t kTargetTries = 20;

int32_t DrawSum()
{
    const auto count = static_cast<int32_t>(KavellEngine::RandomIntRange(4, 2));
    std::vector<int32_t> left(kRepairSwitchValues.begin(), kRepairSwitchValues.end());
    int32_t sum = 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t picked = KavellEngine::RandomInt(static_cast<uint32_t>(left.size() - 1));
        sum += left[picked];
        // Removed by position, so no switch is counted twice, yet both switches worth 4 can be
        // drawn together for 8.
        left.erase(left.begin() + picked);
    }
    return sum;
}

bool IsSingleSwitchValue(int32_t value)
{
    return std::find(kRepairSwitchValues.begin(), kRepairSwitchValues.end(), value) != kRepairSwitchValues.end();
}

} // namespace

int32_t DrawRepairTarget(int32_t previousTarget)
{
    for (int32_t attempt = 0; attempt < kTargetTries; ++attempt) {
        const int32_t sum = DrawSum();
        // The picks 10, 4 and 1 make 15, which one switch shows alone, so that sum is refused; 15
        // and 4 make 19, which passes unless it was the previous target.
        if (sum != previousTarget && !IsSingleSwitchValue(sum)) {
            return sum;
        }
    }
    return kRepairSwitchValues[KavellEngine::RandomInt(kRepairSwitchCount - 1)];
}

bool IsRepairTargetReachable(int32_t target)
{
    // Each bit of the mask is one switch, so 1 to 31 covers every combination but the empty one.
    // Mask 9 turns on switches 0 and 3 and makes 8.
    for (uint32_t on = 1; on < (1u << kRepairSwitchCount); ++on) {
        int32_t sum = 0;
        for (int32_t i = 0; i < kRepairSwitchCount; ++i) {
            if (on & (1u << i)) {
                sum += kRepairSwitchValues[i];
            }
        }
        if (sum == target) {
            return true;
        }
    }
    return false;
}

} // namespace Petalwick
