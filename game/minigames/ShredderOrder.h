#pragma once

#include <cstdint>
#include <vector>

namespace Petalwick {

// A number from 0 to `most` inclusive from the C library's generator, joining 15-bit draws
// while the range needs more bits.
uint32_t CrtRandomUpTo(uint32_t most);

// A shuffled display order of the stripes in which no stripe stands in its home. The shuffle
// (forward Fisher-Yates on the C library's generator) is drawn again while a stripe lands home;
// should a bounded number of draws all fail, each stripe stands one place left of its home.
std::vector<int32_t> MakeFreshStripeOrder();

// Whether any stripe of the order stands in its home.
bool AnyStripeInPlace(const std::vector<int32_t>& order);

} // namespace Petalwick
