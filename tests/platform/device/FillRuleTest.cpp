/*
 * Checks which pixels the device covers for rectangles, triangles and lines, and that neighbouring
 * shapes meet without gaps or double drawing. FillRuleTest puts an additive blend on top of the
 * device fixture, which turns a pixel's red channel into a counter that Count reads back. Its
 * tests draw in kCountColor and compare the counts with coverage worked out separately from the
 * coordinates. The DeviceTest cases in between use blend mode 0 and compare colours instead.
 */
#include <cmath>

#include "tests/platform/device/DeviceFixture.h"

using namespace DeviceTesting;

namespace {

// Every covering adds 16 to red, so a pixel's red counts how often it was drawn.
constexpr uint32_t kCountColor = 0xFF100000;

// A red of 0x20 gives 32 / 16 = 2 coverings. The counter is good up to 15, because a sixteenth
// covering would need 256, more than a byte holds.
uint32_t Count(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) / 16;
}

class FillRuleTest : public DeviceTest {
protected:
    // The base class goes first because ApplyBlendMode needs its device. Counting depends on the
    // additive mode: one that replaces the target would show 1 however often a pixel was drawn.
    void SetUp() override
    {
        DeviceTest::SetUp();
        ApplyBlendMode(2, false, false);
    }
};

} // namespace

TEST_F(FillRuleTest, AbuttingRectanglesDrawEveryPixelOnce)
{
    // Most edges fall between pixel centres, but 11.0 and 6.0 run through them, so pixel 11 must
    // go to the rectangle that starts there and not to the one that ends there. Together the 5 x 4
    // rectangles cover x = 1 to 13 and y = 1 to 12.
    const float columns[] = {0.3f, 2.5f, 5.25f, 7.75f, 11.0f, 13.6f};
    const float rows[] = {0.7f, 3.5f, 6.0f, 9.25f, 12.8f};
    std::vector<Quad> quads;
    for (int i = 0; i + 1 < 6; ++i) {
        for (int j = 0; j + 1 < 5; ++j) {
            quads.push_back({columns[i], rows[j], columns[i + 1], rows[j + 1], 0, 0, 1, 1, kCountColor});
        }
    }
    ASSERT_EQ(DrawQuads(quads), Result::Ok);
    const std::vector<uint32_t> pixels = BackBufferPixels();
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Centres on a left or top edge belong to the rectangle; on a right or bottom edge not.
            const bool inside = x >= 0.3f && x < 13.6f && y >= 0.7f && y < 12.8f;
            EXPECT_EQ(Count(pixels[size_t(y * 16 + x)]), inside ? 1u : 0u) << x << ", " << y;
        }
    }
}

TEST_F(FillRuleTest, EdgesThroughPixelCentresFollowTheTopLeftRule)
{
    // Edges on whole coordinates pass through pixel centres.
    ASSERT_EQ(DrawQuads({{1, 1, 3, 4, 0, 0, 1, 1, kCountColor}, {3, 1, 5, 4, 0, 0, 1, 1, kCountColor}}), Result::Ok);
    const std::vector<uint32_t> pixels = BackBufferPixels();
    // The area checked reaches past all four outer edges. Column 3 lies on the shared edge and
    // belongs to the second rectangle, whose left edge it is.
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(Count(pixels[size_t(y * 16 + x)]), (x >= 1 && x < 5 && y >= 1 && y < 4) ? 1u : 0u) << x << ", " << y;
        }
    }
}

TEST_F(FillRuleTest, RotatedTilesShareTheirEdgesWithoutGapsOrOverlaps)
{
    // A square of side 12 turned by 30 degrees about (8, 8), cut into 3 x 3 tiles.
    const double angle = 30.0 * 3.14159265358979 / 180.0;
    const double c = std::cos(angle), s = std::sin(angle);
    // Turns a point of the square's own frame, with its origin at the centre, and moves it to (8,
    // 8). The loop further down applies the inverse.
    const auto place = [&](double u, double v) {
        return std::pair<float, float>(float(8 + c * u - s * v), float(8 + s * u + c * v));
    };
    std::vector<ScreenVertex> vertices;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The corners are whole numbers (-6, -2, 2, 6), so neighbouring tiles pass identical
            // values to place and get bit-identical vertices. Corners that differed by a rounding
            // error could open a gap.
            const double u0 = -6 + 4 * i, v0 = -6 + 4 * j;
            const auto p00 = place(u0, v0), p10 = place(u0 + 4, v0), p11 = place(u0 + 4, v0 + 4), p01 = place(u0, v0 + 4);
            const auto vertex = [](std::pair<float, float> p) { return ScreenVertex{p.first, p.second, 0.5f, 0.5f, kCountColor, 0, 0}; };
            // Both triangles of a tile use the diagonal from p00 to p11, so these inner edges are
            // tested along with those between tiles.
            for (const auto& p : {p00, p10, p11, p00, p11, p01}) {
                vertices.push_back(vertex(p));
            }
        }
    }
    ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleList, uint32_t(vertices.size() / 3), vertices.data(),
                                      sizeof(ScreenVertex)),
              Result::Ok);
    const std::vector<uint32_t> pixels = BackBufferPixels();
    int checked = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The pixel centre in the square's own frame.
            const double u = c * (x - 8) + s * (y - 8), v = -s * (x - 8) + c * (y - 8);
            // Distance to the nearest side, positive inside: the centre (8, 8) gives 6. Centres
            // within 0.001 of a side are skipped, since rounding the corners to float may decide
            // them either way.
            const double margin = 6 - std::max(std::fabs(u), std::fabs(v));
            if (std::fabs(margin) < 1e-3) {
                continue;
            }
            EXPECT_EQ(Count(pixels[size_t(y * 16 + x)]), margin > 0 ? 1u : 0u) << x << ", " << y;
            ++checked;
        }
    }
    // Keeps the test from passing with too many of the 256 pixels skipped.
    EXPECT_GT(checked, 200);
}

TEST_F(FillRuleTest, ATriangleFanDrawsItsSharedCentreOnce)
{
    std::vector<ScreenVertex> vertices;
    const int spokes = 7;
    // The end angle of one triangle is computed just like the start angle of the next, so both
    // share the same rim vertex. The last one comes round to (14, 8), where the first began, once
    // rounded to float.
    for (int i = 0; i < spokes; ++i) {
        const double a0 = 2 * 3.14159265358979 * i / spokes, a1 = 2 * 3.14159265358979 * (i + 1) / spokes;
        vertices.push_back({8, 8, 0.5f, 0.5f, kCountColor, 0, 0});
        vertices.push_back({float(8 + 6 * std::cos(a0)), float(8 + 6 * std::sin(a0)), 0.5f, 0.5f, kCountColor, 0, 0});
        vertices.push_back({float(8 + 6 * std::cos(a1)), float(8 + 6 * std::sin(a1)), 0.5f, 0.5f, kCountColor, 0, 0});
    }
    ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleList, spokes, vertices.data(), sizeof(ScreenVertex)), Result::Ok);
    const std::vector<uint32_t> pixels = BackBufferPixels();
    // (8, 8) is a pixel centre and a corner of all seven triangles, yet just one may draw it. The
    // other pixels are held to at most one covering, which catches overlaps along the spokes.
    EXPECT_EQ(Count(pixels[8 * 16 + 8]), 1u);
    for (uint32_t pixel : pixels) {
        EXPECT_LE(Count(pixel), 1u);
    }
}

TEST_F(DeviceTest, ScreenAlignedQuadsDrawTheSamePixelsAsTheirTwoTriangles)
{
    std::vector<uint32_t> texels(8 * 8);
    for (size_t i = 0; i < texels.size(); ++i) {
        // The products differ from texel to texel, and the largest, 63 * 0x030507 = 0xBE3CB9,
        // stays within 24 bits, so the alpha is not disturbed.
        texels[i] = 0xFF000000u | uint32_t(i * 0x030507u);
    }
    Ref<Texture> texture = MakeTexture(8, 8, texels);
    device->SetTexture(0, texture.Get());
    // Fractional edges and a tint on the first quad make coverage, texture coordinates and colour
    // all matter. The second has left > right and top > bottom, so it is flipped on both axes.
    const Quad quads[] = {{1.3f, 2.6f, 14.2f, 9.9f, 0, 0, 1, 1, 0xFFC08040},
                          {12.5f, 15.5f, 2.25f, 10.0f, 0.1f, 0.9f, 0.8f, 0.2f, 0xFFFFFFFF}}; // mirrored
    for (bool linear : {false, true}) {
        ApplyBlendMode(0, linear, true);
        device->Clear(0, nullptr, ClearFlag::Target, 0xFF000000, 1.0f, 0);
        ASSERT_EQ(DrawQuads({quads[0], quads[1]}), Result::Ok);
        const std::vector<uint32_t> asRectangles = BackBufferPixels();

        // One triangle per call: nothing to pair, so each goes through the triangle path.
        device->Clear(0, nullptr, ClearFlag::Target, 0xFF000000, 1.0f, 0);
        for (const Quad& q : quads) {
            const ScreenVertex lb{q.left, q.bottom, q.z, 0.5f, q.color, q.u0, q.v1};
            const ScreenVertex rb{q.right, q.bottom, q.z, 0.5f, q.color, q.u1, q.v1};
            const ScreenVertex rt{q.right, q.top, q.z, 0.5f, q.color, q.u1, q.v0};
            const ScreenVertex lt{q.left, q.top, q.z, 0.5f, q.color, q.u0, q.v0};
            // The two triangles meet along the diagonal from lb to rt. The comparison below is
            // exact, so a rounding difference between the two paths fails the test even where the
            // coverage agrees.
            ASSERT_EQ(DrawTriangle(lb, rb, rt), Result::Ok);
            ASSERT_EQ(DrawTriangle(lb, rt, lt), Result::Ok);
        }
        EXPECT_EQ(BackBufferPixels(), asRectangles) << (linear ? "bilinear" : "point");
    }
}

TEST_F(FillRuleTest, LinesTakeOnePixelPerStepAndLeaveOutTheirLastEnd)
{
    // An ASSERT inside a lambda leaves just the lambda, so after a failed draw the test still goes
    // on to the pixel checks.
    const auto line = [&](float x0, float y0, float x1, float y1) {
        const ScreenVertex ends[] = {{x0, y0, 0.5f, 0.5f, kCountColor, 0, 0}, {x1, y1, 0.5f, 0.5f, kCountColor, 0, 0}};
        ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::LineList, 1, ends, sizeof(ScreenVertex)), Result::Ok);
    };
    // A closed outline from four lines: each corner belongs to exactly one of them.
    line(2, 6, 7, 6);
    line(7, 6, 7, 10);
    line(7, 10, 2, 10);
    line(2, 10, 2, 6);
    line(0, 0, 4, 4);
    const std::vector<uint32_t> pixels = BackBufferPixels();
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // A corner is drawn by the line that starts there: the first line covers x = 2 to 6
            // and leaves (7, 6) to the second. In the same way the diagonal stops at (3, 3).
            const bool outline = (x >= 2 && x <= 7 && (y == 6 || y == 10)) || ((x == 2 || x == 7) && y >= 6 && y <= 10);
            const bool diagonal = x == y && x < 4;
            EXPECT_EQ(Count(pixels[size_t(y * 16 + x)]), (outline || diagonal) ? 1u : 0u) << x << ", " << y;
        }
    }
}

TEST_F(DeviceTest, LineColorsAreInterpolatedAlongTheLine)
{
    ApplyBlendMode(0, false, false);
    const ScreenVertex ends[] = {{0, 2, 0.5f, 0.5f, 0xFFFF0000, 0, 0}, {8, 2, 0.5f, 0.5f, 0xFF0000FF, 0, 0},
                                 {8, 5, 0.5f, 0.5f, 0xFF00FF00, 0, 0}, {0, 5, 0.5f, 0.5f, 0xFF000000, 0, 0}};
    ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::LineList, 2, ends, sizeof(ScreenVertex)), Result::Ok);
    const std::vector<uint32_t> pixels = BackBufferPixels();
    // At x = 2, t is 0.25: red is 255 * 0.75 = 191.25, rounded to 191, and blue is 63.75, rounded
    // to 64.
    for (int x = 0; x < 8; ++x) {
        const double t = x / 8.0;
        EXPECT_EQ(pixels[size_t(2 * 16 + x)], Argb(255, RoundedByte(255 * (1 - t)), 0, RoundedByte(255 * t))) << x;
    }
    EXPECT_EQ(pixels[2 * 16 + 8], 0xFF000000u) << "the far end is left out";
    // The second line runs from right to left, so t counts down from x = 8, which is drawn in full
    // green, and the end left out is x = 0.
    for (int x = 1; x <= 8; ++x) {
        const double t = (8 - x) / 8.0;
        EXPECT_EQ(pixels[size_t(5 * 16 + x)], Argb(255, 0, RoundedByte(255 * (1 - t)), 0)) << x;
    }
}
