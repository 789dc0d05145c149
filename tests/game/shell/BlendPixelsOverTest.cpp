/*
 * Checks the blending of one pixel row over another against exact bytes, covering rounding, the
 * cap on alpha and rows of unequal length.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/shell/BlendPixelsOver.h"

using Petalwick::BlendPixelsOver;

namespace {

// One pixel pair and its result; the spread is both an input and the place the result is written
// to.
struct BlendCase {
    const char* what;
    uint32_t spread;
    uint32_t drawing;
    uint32_t expected;
};

// A8R8G8B8. Worked by hand: colour = (source x a_s + spread x (256 - a_s)) >> 8, alpha =
// min(255, a_d + (a_s x a_d) >> 8).
constexpr BlendCase kCases[] = {
    {"a transparent drawing leaves the spread", 0xFF102030, 0x00FFFFFF, 0xFF102030},
    {"an opaque drawing covers it, a shift short of full", 0xFF0000FF, 0xFFFF0000, 0xFFFE0000},
    {"over a transparent place the spread stays transparent", 0x00000000, 0xFF80C0FF, 0x007FBFFE},
    {"half over half", 0x80204060, 0x80A0C0E0, 0xC06080A0},
    {"the faintest drawing rounds away", 0xFF000000, 0x01FFFFFF, 0xFF000000},
    {"a dark drawing over a faint white spread", 0x40FFFFFF, 0xC0000000, 0x703F3F3F},
};

} // namespace

TEST(BlendPixelsOverTest, BlendsEachPixelPairToExactBytes)
{
    std::vector<uint32_t> spread;
    std::vector<uint32_t> drawing;
    for (const BlendCase& blend : kCases) {
        spread.push_back(blend.spread);
        drawing.push_back(blend.drawing);
    }
    // All pairs go through one call, so index i must still belong to case i, and a pixel that
    // affected its neighbour would show.
    BlendPixelsOver(spread, drawing);
    for (size_t i = 0; i < std::size(kCases); ++i) {
        EXPECT_EQ(spread[i], kCases[i].expected) << kCases[i].what;
    }
}

TEST(BlendPixelsOverTest, AlphaStopsAtFullAndOnlyPixelsBothHoldAreBlended)
{
    // 255 + (255 x 255 >> 8) would be 509.
    std::vector<uint32_t> spread = {0xFF000000, 0xFF123456, 0xFF654321};
    const std::vector<uint32_t> drawing = {0xFFFFFFFF};
    BlendPixelsOver(spread, drawing);
    // Opaque white over black gives (255 x 255 + 0 x 1) >> 8 = 254, hence FE in each colour, while
    // alpha stops at FF.
    EXPECT_EQ(spread[0], 0xFFFEFEFEu);
    EXPECT_EQ(spread[1], 0xFF123456u);
    EXPECT_EQ(spread[2], 0xFF654321u);

    std::vector<uint32_t> shorter = {0x80808080};
    const std::vector<uint32_t> longer = {0x00000000, 0xFFFFFFFF};
    BlendPixelsOver(shorter, longer);
    // The transparent first pixel changes nothing, and the opaque second has no partner. Comparing
    // whole vectors also proves that the spread didn't grow.
    EXPECT_EQ(shorter, std::vector<uint32_t>{0x80808080});
}
