/*
 * Blends one pixel buffer over another in place, channel by channel, stopping at the end of the
 * shorter one.
 */
#include "game/shell/BlendPixelsOver.h"

#include <algorithm>

namespace Petalwick {

namespace {

uint32_t BlendChannel(uint32_t source, uint32_t spread, uint32_t sourceAlpha)
{
    // The weights add up to 256, so alpha 0 keeps the spread exactly, while 200 at alpha 255 over
    // 100 gives 51100 >> 8 = 199.
    return std::min<uint32_t>(255, (source * sourceAlpha + spread * (256 - sourceAlpha)) >> 8);
}

} // namespace

void BlendPixelsOver(std::span<uint32_t> spread, std::span<const uint32_t> drawing)
{
    const size_t count = std::min(spread.size(), drawing.size());
    for (size_t i = 0; i < count; ++i) {
        const uint32_t source = drawing[i];
        const uint32_t below = spread[i];
        const uint32_t sourceAlpha = source >> 24;
        const uint32_t spreadAlpha = below >> 24;
        // Alpha 128 over 128 gives 128 + 64 = 192.
        const uint32_t alpha = std::min<uint32_t>(255, spreadAlpha + ((sourceAlpha * spreadAlpha) >> 8));
        uint32_t result = alpha << 24;
        for (const uint32_t shift : {16u, 8u, 0u}) {
            result |= BlendChannel((source >> shift) & 0xFF, (below >> shift) & 0xFF, sourceAlpha) << shift;
        }
        spread[i] = result;
    }
}

} // namespace Petalwick
