#include <gtest/gtest.h>

#include "platform/window/FramePlacement.h"

using namespace Platform;

TEST(FramePlacementTest, AScaledFrameKeepsItsProportionsCentredBetweenBars)
{
    struct Case {
        IntSize area;
        IntSize frame;
        IntRect placed;
    } cases[] = {
        {{1024, 768}, {1024, 768}, {0, 0, 1024, 768}},      // 1:1
        {{1280, 1024}, {1024, 768}, {0, 32, 1280, 992}},    // bars above and below
        {{1920, 1080}, {1024, 768}, {240, 0, 1680, 1080}},  // bars left and right
        {{800, 600}, {1024, 768}, {0, 0, 800, 600}},        // smaller, same proportions
        {{1280, 1025}, {1024, 768}, {0, 32, 1280, 992}},    // the odd bar pixel goes below
        {{640, 480}, {0, 0}, {0, 0, 640, 480}},             // no frame yet: the whole area
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LetterboxFrame(c.area, c.frame), c.placed) << c.area.width << " x " << c.area.height;
    }
}

TEST(FramePlacementTest, PointsOfTheAreaMapToTheFramePixelUnderThem)
{
    const IntSize frame{1024, 768};
    const IntRect placed = LetterboxFrame({1280, 1024}, frame); // 1.25 times, 32 pixels of bar on top
    struct Case {
        IntPoint area;
        IntPoint pixel;
    } cases[] = {
        {{0, 32}, {0, 0}},
        {{1279, 991}, {1023, 767}},
        {{640, 512}, {512, 384}},
        {{4, 36}, {3, 3}},       // 3.2 rounds down
        {{0, 31}, {0, -1}},      // on the bar above: outside the frame
        {{0, 992}, {0, 768}},    // on the bar below
        {{-5, 20}, {-4, -10}},   // left of the window, captured: still rounds down
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AreaToFramePixel(c.area, placed, frame), c.pixel) << c.area.x << ", " << c.area.y;
    }
    EXPECT_EQ(AreaToFramePixel({17, 23}, LetterboxFrame(frame, frame), frame), (IntPoint{17, 23}));
}
