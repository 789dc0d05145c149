#pragma once

#include <cstdint>

// Integer colour arithmetic shared by the rasterizer's scalar and vector paths; both must give
// the same bytes.
namespace Platform::Gfx::PixelMath {

// x / 255 rounded to nearest, for 0 <= x <= 255 * 255 * 2.
constexpr uint32_t Div255(uint32_t x) { return (x + 127) / 255; }
// a * b / 255 rounded, for bytes a and b.
constexpr uint32_t Mul255(uint32_t a, uint32_t b) { return Div255(a * b); }

constexpr uint32_t Alpha(uint32_t argb) { return argb >> 24; }
constexpr uint32_t Red(uint32_t argb) { return (argb >> 16) & 0xFF; }
constexpr uint32_t Green(uint32_t argb) { return (argb >> 8) & 0xFF; }
constexpr uint32_t Blue(uint32_t argb) { return argb & 0xFF; }
constexpr uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// Channel-wise product of two colours.
constexpr uint32_t Modulate(uint32_t x, uint32_t y)
{
    return Pack(Mul255(Alpha(x), Alpha(y)), Mul255(Red(x), Red(y)), Mul255(Green(x), Green(y)),
                Mul255(Blue(x), Blue(y)));
}

// Source over destination with the source's alpha: s * a + d * (255 - a), rounded once.
constexpr uint32_t BlendAlpha(uint32_t source, uint32_t dest)
{
    const uint32_t a = Alpha(source);
    const uint32_t inverse = 255 - a;
    return Pack(Div255(a * a + Alpha(dest) * inverse), Div255(Red(source) * a + Red(dest) * inverse),
                Div255(Green(source) * a + Green(dest) * inverse), Div255(Blue(source) * a + Blue(dest) * inverse));
}

constexpr uint32_t AddSaturated(uint32_t x, uint32_t y) { return x + y > 255 ? 255 : x + y; }

// The source weighted by its alpha, added onto the destination.
constexpr uint32_t BlendAdditive(uint32_t source, uint32_t dest)
{
    const uint32_t a = Alpha(source);
    return Pack(AddSaturated(Alpha(dest), Mul255(a, a)), AddSaturated(Red(dest), Mul255(Red(source), a)),
                AddSaturated(Green(dest), Mul255(Green(source), a)), AddSaturated(Blue(dest), Mul255(Blue(source), a)));
}

} // namespace Platform::Gfx::PixelMath
