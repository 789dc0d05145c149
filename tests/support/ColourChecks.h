#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace KavellTest {

// A 0xRRGGBB colour drawn with the alpha given (0 to 255) over a destination, each channel
// rounded as the software device blends.
inline uint32_t BlendOver(uint32_t source, uint32_t alpha, uint32_t destination)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const double s = (source >> shift) & 0xFF;
        const double d = (destination >> shift) & 0xFF;
        const double blended = std::floor((s * alpha + d * (255.0 - alpha)) / 255.0 + 0.5);
        result |= static_cast<uint32_t>(blended > 255.0 ? 255.0 : blended) << shift;
    }
    return result;
}

// Whether two 0xRRGGBB colours differ by at most one step in each channel.
inline bool NearColour(uint32_t actual, uint32_t expected)
{
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 1) {
            return false;
        }
    }
    return true;
}

} // namespace KavellTest
