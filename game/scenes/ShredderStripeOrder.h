#pragma once

#include <cstdint>
#include <vector>

namespace Petalwick {

// The shredded page is cut into this many stripes, numbered from 0 by their home from the left.
inline constexpr int32_t kShredderStripeCount = 5;

// Whether the order, stripe numbers in display order from the left, holds each stripe once.
bool IsCompleteStripeOrder(const std::vector<int32_t>& order);

} // namespace Petalwick
