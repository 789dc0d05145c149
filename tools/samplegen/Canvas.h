#pragma once

#include <cstdint>
#include <vector>

#include "tools/samplegen/ImageDescription.h"

namespace SampleGen {

// Coverage of a drawn text, one byte per pixel, placed at (left, top) of the canvas.
struct TextMask {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
};

// An image being drawn, layer over layer, in premultiplied floating-point RGBA.
class Canvas {
public:
    Canvas(int width, int height);

    // Shapes of every kind but text.
    void DrawShape(const Layer& layer);
    void DrawText(const Layer& layer, const TextMask& mask);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    bool IsOpaque() const;
    // Rows of straight-alpha bytes, 4 (RGBA) or, for `rgbOnly`, 3 per pixel. A transparent pixel
    // next to a visible one takes their colour, so filtering at an edge does not darken it.
    std::vector<uint8_t> ToBytes(bool rgbOnly) const;

private:
    struct Premultiplied {
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        float a = 0.0f;
    };

    void Blend(int x, int y, const Premultiplied& colour, float coverage);

    int m_Width;
    int m_Height;
    std::vector<Premultiplied> m_Pixels;
};

} // namespace SampleGen
