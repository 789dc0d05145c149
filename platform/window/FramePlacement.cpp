/*
 * Fits a frame into an area by whole-number arithmetic and maps points back through that
 * placement, taking the products in 64 bits so that large sizes do not overflow.
 */
#include "platform/window/FramePlacement.h"

#include <cstdint>

namespace Platform {

namespace {

int FloorDiv(int64_t value, int64_t divisor)
{
    const int64_t quotient = value / divisor;
    // Division truncates toward zero, so -1 / 2 gives 0; stepping down to -1 keeps points left of
    // or above the frame negative.
    return static_cast<int>(quotient * divisor > value ? quotient - 1 : quotient);
}

} // namespace

IntRect LetterboxFrame(IntSize area, IntSize frame)
{
    if (frame.width <= 0 || frame.height <= 0 || area.width <= 0 || area.height <= 0) {
        return {0, 0, area.width, area.height};
    }
    int width = area.width;
    int height = area.height;
    // For an 1920x1080 area and an 800x600 frame, 1920 * 600 exceeds 1080 * 800, so the height
    // limits: width becomes 1440 and left 240.
    if (int64_t(area.width) * frame.height > int64_t(area.height) * frame.width) {
        width = static_cast<int>(int64_t(frame.width) * area.height / frame.height);
    } else {
        height = static_cast<int>(int64_t(frame.height) * area.width / frame.width);
    }
    const int left = (area.width - width) / 2;
    const int top = (area.height - height) / 2;
    return {left, top, left + width, top + height};
}

IntPoint AreaToFramePixel(IntPoint point, const IntRect& placed, IntSize frame)
{
    if (placed.IsEmpty() || frame.width <= 0 || frame.height <= 0) {
        return point;
    }
    return {FloorDiv(int64_t(point.x - placed.left) * frame.width, placed.Width()),
            FloorDiv(int64_t(point.y - placed.top) * frame.height, placed.Height())};
}

} // namespace Platform
