#include <gtest/gtest.h>

#include <string>

#include "game/scenes/LightSpot.h"

using Petalwick::CopyLightColours;
using Petalwick::LightBuffer;

namespace {

// A picture whose every pixel tells where it lies: colour 0xYYXX, alpha as given.
LightBuffer Picture(uint32_t width, uint32_t height, uint32_t alpha, uint32_t mark)
{
    LightBuffer picture;
    picture.width = width;
    picture.height = height;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            picture.pixels.push_back(alpha << 24 | mark << 16 | y << 8 | x);
        }
    }
    return picture;
}

} // namespace

// The spot takes the room's colours under its rectangle and keeps its own alpha; only what lies
// inside both pictures and on the screen is copied, wherever the rectangle stands.
TEST(LightSpotTest, TheColoursUnderTheSpotAreCopiedInsideBothPicturesAndTheScreen)
{
    struct Case {
        const char* what;
        int32_t left;
        int32_t top;
        int32_t roomScreenX;
        // The first and last column and row of the spot that take the room's colours.
        int32_t firstColumn, lastColumn, firstRow, lastRow;
    };
    const Case cases[] = {
        {"inside the room", 2, 3, 1000, 0, 3, 0, 3},
        {"over the room's left edge", -2, 0, 1000, 2, 3, 0, 3},
        {"over its top edge", 0, -3, 1000, 0, 3, 3, 3},
        {"over its right edge", 7, 0, 1000, 0, 2, 0, 3},
        {"over its bottom edge", 0, 5, 1000, 0, 3, 0, 2},
        {"wholly outside it", 20, 20, 1000, -1, -1, -1, -1},
        {"off the screen's right edge", 6, 0, 1016, 0, 1, 0, 3},
        {"with the room left of the screen", 0, 0, -2, 2, 3, 0, 3},
    };
    const LightBuffer room = Picture(10, 8, 0xFF, 0x11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LightBuffer spot = Picture(4, 4, 0x80, 0x22);
        CopyLightColours(room, spot, c.left, c.top, c.roomScreenX);
        for (int32_t y = 0; y < 4; ++y) {
            for (int32_t x = 0; x < 4; ++x) {
                const uint32_t pixel = spot.pixels[size_t(y) * 4 + size_t(x)];
                const bool copied = x >= c.firstColumn && x <= c.lastColumn && y >= c.firstRow && y <= c.lastRow;
                const uint32_t colour = copied ? (0x11u << 16 | uint32_t(c.top + y) << 8 | uint32_t(c.left + x))
                                               : (0x22u << 16 | uint32_t(y) << 8 | uint32_t(x));
                EXPECT_EQ(pixel, 0x80000000u | colour) << x << ", " << y;
            }
        }
    }
}
