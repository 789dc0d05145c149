/*
 * Gives the window code plain integer points, sizes and rectangles, with half-open edges so that
 * neighbouring rectangles can share an edge without sharing a pixel.
 */
#pragma once

#include <algorithm>

namespace Platform {

struct IntPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const IntPoint&, const IntPoint&) = default;
};

struct IntSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const IntSize&, const IntSize&) = default;
};

// A rectangle whose right and bottom edges lie outside it.
struct IntRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // Crossed edges count as empty too, which Intersect relies on.
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(IntPoint point) const
    {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }
    friend bool operator==(const IntRect&, const IntRect&) = default;
};

inline IntRect Intersect(const IntRect& a, const IntRect& b)
{
    IntRect result{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                   std::min(a.bottom, b.bottom)};
    // Disjoint inputs leave crossed edges, such as left 10 and right 5; returning the zero
    // rectangle makes such results compare equal.
    return result.IsEmpty() ? IntRect{} : result;
}

} // namespace Platform
