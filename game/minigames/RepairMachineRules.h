#pragma once

#include <array>
#include <cstdint>

namespace Petalwick {

// The five switches of the repair machine carry these values; a goal is a sum of the values of
// the switches that are on.
constexpr int32_t kRepairSwitchCount = 5;
constexpr std::array<int32_t, kRepairSwitchCount> kRepairSwitchValues = {4, 15, 10, 4, 1};
// Hits that finish the repair.
constexpr int32_t kRepairSteps = 5;

// A new goal drawn with the engine's generator: the sum of 2 to 4 different switches that is
// neither the previous goal nor the value of a single switch; after 20 draws that were all
// refused, the value of one switch.
int32_t DrawRepairTarget(int32_t previousTarget);

// Whether some switches that are on can show the number; no goal is 0, since no switch on
// would already be a hit.
bool IsRepairTargetReachable(int32_t target);

} // namespace Petalwick
