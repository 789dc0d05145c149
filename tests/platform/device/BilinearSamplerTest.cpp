#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "platform/device/BilinearSampler.h"

using namespace Platform::Gfx::Kernels;

namespace {

std::vector<uint32_t> RandomTexels(std::mt19937& random, int width, int height)
{
    std::vector<uint32_t> texels(size_t(width) * size_t(height));
    for (uint32_t& texel : texels) {
        texel = random();
    }
    return texels;
}

int64_t ToFixed(double coordinate)
{
    return int64_t(std::floor(coordinate * 4294967296.0));
}

// The filtered texel at a texel coordinate (centres at half values), computed from its
// definition in long double: clamped to [-1, size] once the half texel is taken off, eight bits
// of each fraction, the four texels summed per channel and rounded once. NaN takes the low edge.
uint32_t Reference(const std::vector<uint32_t>& texels, int width, int height, long double s, long double t)
{
    const auto clampCoordinate = [](long double value, int size) {
        return std::isnan(value) ? -1.0L : std::clamp(value - 0.5L, -1.0L, (long double)size);
    };
    s = clampCoordinate(s, width);
    t = clampCoordinate(t, height);
    const long double floorS = std::floor(s), floorT = std::floor(t);
    const auto fu = uint32_t(std::floor((s - floorS) * 256)), fv = uint32_t(std::floor((t - floorT) * 256));
    const int x = int(floorS), y = int(floorT);
    const int xa = std::clamp(x, 0, width - 1), xb = std::clamp(x + 1, 0, width - 1);
    const uint32_t* upper = texels.data() + size_t(std::clamp(y, 0, height - 1)) * size_t(width);
    const uint32_t* lower = texels.data() + size_t(std::clamp(y + 1, 0, height - 1)) * size_t(width);
    uint32_t texel = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const auto channel = [shift](uint32_t c) { return (c >> shift) & 0xFF; };
        const uint32_t sum = channel(upper[xa]) * (256 - fu) * (256 - fv) + channel(upper[xb]) * fu * (256 - fv) +
                             channel(lower[xa]) * (256 - fu) * fv + channel(lower[xb]) * fu * fv;
        texel |= ((sum + 32768) >> 16) << shift;
    }
    return texel;
}

// A picture of width x height texels laid on the screen turned by `degrees` and scaled, with the
// texel coordinate `offset` at screen pixel (0, 0): the spans of its screen rows.
struct Transform {
    const char* what;
    int width, height;
    double degrees, scaleX, scaleY, offsetS, offsetT;
};

const Transform kTransforms[] = {
    {"one to one, off the texel centres", 64, 64, 0, 1, 1, 0.3, 0.7},
    {"scaled by 1.25", 64, 64, 0, 1.25, 1.25, 0, 0},
    {"scaled by 0.8", 64, 64, 0, 0.8, 0.8, 0.5, 0.5},
    {"halved", 37, 23, 0, 0.5, 0.5, 0, 0},
    {"tripled, wider than tall", 37, 23, 0, 3, 2, 0.1, 0.9},
    {"turned by 10 degrees", 64, 64, 10, 1, 1, 8, -4},
    {"turned by 45 degrees", 37, 23, 45, 1, 1, 16, -10},
    {"turned by 90 degrees", 37, 23, 90, 1, 1, 0, 20},
    {"turned by 180 degrees", 37, 23, 180, 1, 1, 36, 22},
    {"turned by -30 degrees and scaled by 1.5", 64, 64, -30, 1.5, 1.5, -5, 12},
    {"mirrored", 37, 23, 0, -1, 1, 36.5, 0},
    {"beyond every edge", 16, 16, 20, 0.3, 0.4, -20, -30},
    {"one texel wide", 1, 23, 15, 1.2, 1.2, 0, 0},
    {"one texel tall", 37, 1, -15, 1.2, 1.2, 0, 0},
    {"two by two", 2, 2, 30, 0.1, 0.1, 0, 0},
    {"steps too small to move", 37, 23, 5, 1e6, 1e6, 10.25, 10.75},
    {"minified hard", 64, 64, 7, 0.05, 0.05, -100, 3},
    {"stretched along a wide texture, in long runs", 1024, 4, 0, 1.6, 1.6, 3.3, 0.2},
    {"shifted along a wide texture, in long runs", 1024, 4, 0, 1, 1, 0.75, 1.5},
};

} // namespace

// The vector path splits a run once into the pixels that need clamping and those that do not,
// and draws the second two at a time; every pixel must come out as the scalar path makes it.
TEST(BilinearSamplerTest, VectorPathMatchesScalarPathOverTransforms)
{
    std::mt19937 random(20240611);
    for (const Transform& transform : kTransforms) {
        SCOPED_TRACE(transform.what);
        const std::vector<uint32_t> texels = RandomTexels(random, transform.width, transform.height);
        const TexelGrid grid{texels.data(), transform.width, transform.height};
        const double radians = transform.degrees * std::numbers::pi / 180.0;
        // Screen to texture: the inverse of the turn and scale.
        const double sx = std::cos(radians) / transform.scaleX, sy = std::sin(radians) / transform.scaleX;
        const double tx = -std::sin(radians) / transform.scaleY, ty = std::cos(radians) / transform.scaleY;
        for (int row = -3; row < 70; ++row) {
            const int left = -5 + (row + 3) % 7;
            const int count = row % 10 == 0 ? 700 + row : 1 + ((row + 3) * 13) % 97;
            const double s = transform.offsetS + sx * left + sy * row;
            const double t = transform.offsetT + tx * left + ty * row;
            const FixedRun run{ToFixed(s), ToFixed(sx), ToFixed(t), ToFixed(tx)};
            std::vector<uint32_t> fast(static_cast<size_t>(count)), slow(static_cast<size_t>(count));
            SampleBilinear(grid, run, fast.data(), count);
            SampleBilinearScalar(grid, run, slow.data(), count);
            ASSERT_EQ(fast, slow) << "row " << row;
        }
    }
}

// Runs that start or stop exactly where a texel pair reaches the last column or row, or just
// past it, where the vector path must hand over to the clamped one.
TEST(BilinearSamplerTest, VectorPathMatchesScalarPathAtTheEdges)
{
    std::mt19937 random(7);
    const int width = 9, height = 5;
    const std::vector<uint32_t> texels = RandomTexels(random, width, height);
    const TexelGrid grid{texels.data(), width, height};
    const int64_t one = int64_t(1) << 32;
    const int64_t lastPair = int64_t(width - 1) * one - 1; // the largest coordinate with two columns
    const FixedRun runs[] = {
        {lastPair, 0, one, 0},
        {lastPair + 1, 0, one, 0},
        {lastPair - 3 * (one / 7), one / 7, one, 0},
        {-1, -one / 3, one, 0},
        {-9 * (one / 4), one / 4, one, 0},
        {0, one, int64_t(height - 1) * one - 1, 0},
        {0, one / 2, int64_t(height - 1) * one - 5, 1},
        {2 * one, 0, -1, one / 5},
        {lastPair, -one / 9, int64_t(height - 1) * one - 1, -one / 11},
        {lastPair + 1, 0, int64_t(height - 2) * one, 0}, // the last texel of the last row
    };
    for (const FixedRun& run : runs) {
        for (int count : {1, 2, 3, 8, 17, 40}) {
            std::vector<uint32_t> fast(static_cast<size_t>(count)), slow(static_cast<size_t>(count));
            SampleBilinear(grid, run, fast.data(), count);
            SampleBilinearScalar(grid, run, slow.data(), count);
            ASSERT_EQ(fast, slow) << std::hex << "s " << run.s << " ds " << run.dsdx << " t " << run.t << " dt "
                                  << run.dtdx << std::dec << ", " << count << " pixels";
        }
    }
}

// A span as the rasterizer hands it over is sampled where its coordinates exactly are: every
// pixel equals the definition evaluated in long double, also for coordinates so far off the
// texture, or so broken, that only the edge texels can be meant.
TEST(BilinearSamplerTest, SpansSampleTheirExactPositions)
{
    std::mt19937 random(1234);
    const int width = 48, height = 20;
    const std::vector<uint32_t> texels = RandomTexels(random, width, height);
    const TexelGrid grid{texels.data(), width, height};
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f), scale(0.3f, 3.0f), offset(-20.0f, 70.0f);
    struct Span {
        float s, dsdx, t, dtdx;
        int count;
    };
    std::vector<Span> spans;
    for (int i = 0; i < 300; ++i) {
        const float a = angle(random), k = scale(random);
        const bool level = i % 3 == 0;
        spans.push_back({offset(random), std::cos(a) / k, offset(random), level ? 0.0f : std::sin(a) / k,
                         1 + int(random() % 300)});
    }
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    spans.push_back({1e12f, 0, 5, 0, 4});             // far right
    spans.push_back({-1e12f, 0, 5, 0, 4});            // far left
    spans.push_back({-1e12f, 1e12f, 5, 0.5f, 6});     // in from far left and out to far right
    spans.push_back({-3e9f, 2e9f, 1e15f, -1e15f, 5}); // stepping over the whole texture
    spans.push_back({10, 0.25f, 1e30f, -1e29f, 40});
    spans.push_back({inf, 1, 3, 0, 3});
    spans.push_back({-inf, 1, 3, 0, 3});
    spans.push_back({nan, 1, 3, 1, 3});
    spans.push_back({3, nan, 3, 1, 3});
    spans.push_back({3, 1, 3, inf, 3});
    for (const Span& span : spans) {
        std::vector<uint32_t> sampled(static_cast<size_t>(span.count));
        SampleBilinearSpan(grid, span.s, span.dsdx, span.t, span.dtdx, sampled.data(), span.count);
        for (int i = 0; i < span.count; ++i) {
            const long double s = (long double)span.s + (long double)span.dsdx * i;
            const long double t = (long double)span.t + (long double)span.dtdx * i;
            ASSERT_EQ(sampled[size_t(i)], Reference(texels, width, height, s, t))
                << "span at " << span.s << ", " << span.t << " step " << span.dsdx << ", " << span.dtdx << " pixel " << i;
        }
    }
}
