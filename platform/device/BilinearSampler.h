#pragma once

#include <cstdint>

// Bilinear filtering of runs of pixels with clamped addressing, in fixed point. The vector form
// (SSE2) must match the scalar form byte for byte; the scalar form is public so tests can
// compare.
namespace Platform::Gfx::Kernels {

// The texels a run samples: rows packed, `width` texels apart.
struct TexelGrid {
    const uint32_t* texels;
    int width;
    int height;
};

// Where a run samples: the first pixel's texel coordinates and their change per pixel, with 32
// bits of fraction. Texel centres lie on whole values: texel x covers [x - 0.5, x + 0.5).
struct FixedRun {
    int64_t s, dsdx;
    int64_t t, dtdx;
};

// Every coordinate of a run must stay within this many texels of the texture, which keeps the
// sums of a run's coordinates in 64 bits.
constexpr double kFixedRunReach = 16777216.0;

// out[i] = the texels around (s + i dsdx, t + i dtdx), each weighted by the top 8 bits of the
// coordinates' fractions, summed per channel and rounded once. A coordinate beyond the texture
// takes its edge texels.
void SampleBilinear(const TexelGrid& texture, const FixedRun& run, uint32_t* out, int count);
void SampleBilinearScalar(const TexelGrid& texture, const FixedRun& run, uint32_t* out, int count);

// The same for a run given as the rasterizer interpolates it: texel coordinates with texel
// centres at half values, taken exactly, pixel by pixel. Where a coordinate lies farther off the
// texture than a fixed run may reach, it is held at that distance: the same edge texels.
void SampleBilinearSpan(const TexelGrid& texture, double s, double dsdx, double t, double dtdx, uint32_t* out,
                        int count);

} // namespace Platform::Gfx::Kernels
