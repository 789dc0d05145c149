/*
 * Checks that a stripe order is a full permutation of the stripe numbers.
 */
#include "game/scenes/ShredderStripeOrder.h"

#include <array>
#include <cstddef>

namespace Petalwick {

bool IsCompleteStripeOrder(const std::vector<int32_t>& order)
{
    if (order.size() != static_cast<size_t>(kShredderStripeCount)) {
        return false;
    }
    std::array<bool, kShredderStripeCount> seen = {};
    for (int32_t stripe : order) {
        if (stripe < 0 || stripe >= kShredderStripeCount || seen[static_cast<size_t>(stripe)]) {
            return false;
        }
        seen[static_cast<size_t>(stripe)] = true;
    }
    // Five numbers in range with no repeat must be 0 to 4: {2, 0, 4, 1, 3} passes, {0, 1, 1, 3, 4}
    // fails at the second 1.
    return true;
}

} // namespace Petalwick
