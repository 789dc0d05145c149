#pragma once

#include <cstddef>

#include "platform/device/GfxTypes.h"
#include "platform/device/SpanRenderer.h"

namespace Platform::Gfx {

// Turns pre-transformed triangles and lines into spans. Pixel centres lie on whole
// coordinates; vertices are snapped to 1/256 pixel; a pixel belongs to a triangle when its
// centre is inside, or on a top or left edge (so triangles that share an edge never both draw a
// pixel of it). Values are interpolated linearly on the screen.
class Rasterizer {
public:
    Rasterizer(SpanRenderer& spans, Cull cull, bool flatShading);

    // Three vertices per triangle. Two triangles in a row that make up a screen-aligned
    // rectangle with one colour and texture coordinates along its sides are drawn as a
    // rectangle: the same pixels, faster.
    void DrawTriangles(const ScreenVertex* vertices, size_t triangleCount);
    // Two vertices per line. A line takes one pixel per step along its longer axis, from its
    // first end to just before its second.
    void DrawLines(const ScreenVertex* vertices, size_t lineCount);

private:
    bool TryDrawRectangle(const ScreenVertex* vertices);
    void DrawTriangle(const ScreenVertex& first, const ScreenVertex& second, const ScreenVertex& third);
    void DrawLine(const ScreenVertex& from, const ScreenVertex& to);
    bool Culls(int64_t doubleArea) const;
    bool ChooseLinear(double texelsPerPixel) const;

    SpanRenderer& m_Spans;
    Cull m_Cull;
    bool m_FlatShading;
    int m_Width;
    int m_Height;
    double m_TextureWidth = 1.0;
    double m_TextureHeight = 1.0;
};

} // namespace Platform::Gfx
