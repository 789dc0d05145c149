/*
 * Draws small quads and triangles through the device and compares the pixels read back with values
 * worked out in floating point. The parameterized test runs blend modes 0 to 5 over four texels of
 * differing alpha. The others take on the alpha comparison, the mask kept in the depth buffer, the
 * two filters, an empty texture stage and colour interpolation. Most tests set their states
 * through ApplyBlendMode first and change single states after it, because it would overwrite them.
 * Pixels are indexed as y * 16 + x on the 16 x 16 back buffer.
 */
#include <cmath>
#include <functional>

#include "tests/platform/device/DeviceFixture.h"

using namespace DeviceTesting;

namespace {

constexpr uint32_t kDest = 0xFF204060;
constexpr uint32_t kDiffuse = 0xC0FF8040;
// Multiplied by the diffuse alpha of 192, the texel alphas 0, 128, 255 and 64 become 0, 96, 192
// and 48, so the first texel alone falls below the alpha reference of 1.
const std::vector<uint32_t> kTexels = {0x00FFFFFF, 0x80FF8000, 0xFF10C0F0, 0x40FFFFFF};

uint32_t ChannelOf(uint32_t color, int shift)
{
    return (color >> shift) & 0xFF;
}

// Texture times diffuse, channel by channel.
uint32_t Modulated(uint32_t texel)
{
    // The product is rounded to bytes before Over or Added takes it, so a blended expectation is
    // rounded twice: after the texture stage and after the blend.
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        result |= RoundedByte(ChannelOf(texel, shift) * ChannelOf(kDiffuse, shift) / 255.0) << shift;
    }
    return result;
}

// Weighs source and destination by the source alpha and rounds once, after the sum. For kDiffuse
// over kDest the red channel is (255 * 192 + 32 * 63) / 255 = 199.9, hence 200. The alpha is fixed
// at 255 because that is what an X8R8G8B8 back buffer reads back as.
uint32_t Over(uint32_t source, uint32_t dest)
{
    const double a = ChannelOf(source, 24);
    uint32_t result = 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        result |= RoundedByte((ChannelOf(source, shift) * a + ChannelOf(dest, shift) * (255 - a)) / 255.0) << shift;
    }
    return result;
}

// The destination keeps its full weight, so a sum can pass 255 and relies on the cap in
// RoundedByte. A source blue of 60 with alpha 192 on a destination of 96 gives 60 * 192 / 255 + 96
// = 141.2, hence 141.
uint32_t Added(uint32_t source, uint32_t dest)
{
    const double a = ChannelOf(source, 24);
    uint32_t result = 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        result |= RoundedByte(ChannelOf(source, shift) * a / 255.0 + ChannelOf(dest, shift)) << shift;
    }
    return result;
}

// `expected` turns a raw texel into the final back buffer pixel, with diffuse colour and
// destination already folded in. `writesDepth` tells whether fragments that are not refused leave
// the depth of the quad behind.
struct ModeCase {
    uint32_t mode;
    std::function<uint32_t(uint32_t texel)> expected;
    bool writesDepth;
};

// Found by googletest through argument-dependent lookup, so it has to stay in the namespace of
// ModeCase.
void PrintTo(const ModeCase& mode, std::ostream* out)
{
    *out << "blend mode " << mode.mode;
}

class BlendModeTest : public DeviceTest, public ::testing::WithParamInterface<ModeCase> {};

} // namespace

TEST_P(BlendModeTest, QuadBatchModeGivesItsColorsAndDepth)
{
    const ModeCase& mode = GetParam();
    // Clears the colour alone; the depth still holds the 1.0 from MakeDevice, which reads as
    // 65535.
    ASSERT_EQ(device->Clear(0, nullptr, ClearFlag::Target, kDest, 1.0f, 0), Result::Ok);
    Ref<Texture> texture = MakeTexture(4, 1, kTexels);
    ApplyBlendMode(mode.mode, false, true);
    device->SetTexture(0, mode.mode == 3 ? nullptr : texture.Get());
    const float z = (mode.mode & 4) ? 0.4f : 0.51f;
    // Pixel centres lie at whole coordinates, so edges at -0.5 and 3.5 cover pixels 0 to 3, and
    // pixel x samples u = (x + 0.5) / 4, the centre of texel x.
    ASSERT_EQ(DrawQuads({{-0.5f, -0.5f, 3.5f, 0.5f, 0, 0, 1, 1, kDiffuse, z}}), Result::Ok);

    const std::vector<uint32_t> pixels = BackBufferPixels();
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(pixels[size_t(x)], mode.expected(kTexels[size_t(x)])) << "mode " << mode.mode << " pixel " << x;
        // In mode 4 the alpha test refuses the transparent texel, and a refused fragment must not
        // write depth either. Where depth is written, 0.4 * 65535 gives 26214.
        const bool opaqueEnough = ChannelOf(Modulated(kTexels[size_t(x)]), 24) >= 1;
        EXPECT_EQ(DepthSurface().DepthAt(uint32_t(x), 0), mode.writesDepth && opaqueEnough ? 26214 : 65535);
    }
    EXPECT_EQ(pixels[4], kDest) << "nothing beyond the quad";
    EXPECT_EQ(pixels[16], kDest) << "nothing below the quad";
}

// Modes 0 and 5 run without the alpha test, so the texel with alpha 0 is drawn too: mode 0 stores
// its modulated colour, and mode 5 lays a constant over the destination whatever the texel.
INSTANTIATE_TEST_SUITE_P(
    SixModes, BlendModeTest,
    ::testing::Values(
        ModeCase{0, [](uint32_t texel) { return Modulated(texel) | 0xFF000000; }, false},
        ModeCase{1, [](uint32_t texel) { return Over(Modulated(texel), kDest); }, false},
        ModeCase{2, [](uint32_t texel) { return Added(Modulated(texel), kDest); }, false},
        ModeCase{3, [](uint32_t) { return Over(kDiffuse, kDest); }, false},
        ModeCase{4, [](uint32_t) { return kDest; }, true},
        ModeCase{5, [](uint32_t) { return Over(0x20FFFFFF, kDest); }, false}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return "Mode" + std::to_string(info.param.mode); });

TEST_F(DeviceTest, AlphaTestComparesTheFragmentAlphaWithTheReference)
{
    // The fragment's alpha is the left operand: Less with reference 128 draws alpha 127 and
    // refuses 128.
    struct Case {
        Cmp func;
        uint32_t reference;
        uint32_t alpha;
        bool drawn;
    } cases[] = {
        {Cmp::GreaterEqual, 1, 0, false}, {Cmp::GreaterEqual, 1, 1, true},   {Cmp::GreaterEqual, 128, 127, false},
        {Cmp::GreaterEqual, 128, 128, true}, {Cmp::Greater, 128, 128, false}, {Cmp::Less, 128, 127, true},
        {Cmp::Less, 128, 128, false},     {Cmp::Equal, 77, 77, true},         {Cmp::NotEqual, 77, 77, false},
        {Cmp::LessEqual, 0, 0, true},     {Cmp::Never, 0, 255, false},        {Cmp::Always, 255, 0, true},
    };
    // Opaque replacement makes every fragment that passes visible, whatever its alpha.
    device->SetRenderState(RenderState::AlphaBlendEnable, 0u);
    device->SetRenderState(RenderState::AlphaTestEnable, 1u);
    // Selecting the second argument passes the vertex colour on unscaled, so the alpha compared is
    // exactly the one in the case.
    device->SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::SelectArg2);
    device->SetTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
    device->SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::SelectArg2);
    device->SetTextureStageState(0, TextureStageState::AlphaArg2, TextureArg::Diffuse);
    for (const Case& c : cases) {
        device->Clear(0, nullptr, ClearFlag::Target, 0xFF000000, 1.0f, 0);
        device->SetRenderState(RenderState::AlphaFunc, c.func);
        device->SetRenderState(RenderState::AlphaRef, c.reference);
        ASSERT_EQ(DrawQuads({{0, 0, 2, 2, 0, 0, 1, 1, (c.alpha << 24) | 0x00FFFFFF}}), Result::Ok);
        EXPECT_EQ(BackBufferPixels()[0], c.drawn ? 0xFFFFFFFF : 0xFF000000)
            << "func " << uint32_t(c.func) << " ref " << c.reference << " alpha " << c.alpha;
    }
}

// The mask lives in the depth buffer: drawMask leaves 0.4 under its opaque texels and the cleared
// 1.0 elsewhere. Red at 0.51 then passes Greater on the left half alone, and Less on the right
// half alone.
TEST_F(DeviceTest, MaskLayerLimitsMaskedInAndMaskedOutQuads)
{
    // The mask's texture is opaque on its left half only.
    Ref<Texture> mask = MakeTexture(4, 1, {0xFFFFFFFF, 0xFFFFFFFF, 0x00000000, 0x00000000});
    Ref<Texture> red = MakeTexture(1, 1, {0xFFFF0000});
    const auto drawMask = [&] {
        ApplyBlendMode(4, false, true);
        device->SetTexture(0, mask.Get());
        ASSERT_EQ(DrawQuads({{0, 0, 8, 2, 0, 0, 1, 1, 0xFFFFFFFF, 0.4f}}), Result::Ok);
    };
    const auto drawRed = [&](uint32_t material) {
        ApplyBlendMode(material, false, true);
        device->SetTexture(0, red.Get());
        ASSERT_EQ(DrawQuads({{0, 0, 8, 2, 0, 0, 1, 1, 0xFFFFFFFF, 0.51f}}), Result::Ok);
    };
    const auto row = [&] {
        const std::vector<uint32_t> pixels = BackBufferPixels();
        return std::vector<uint32_t>(pixels.begin(), pixels.begin() + 8);
    };
    const uint32_t k = 0xFF000000;
    const uint32_t r = 0xFFFF0000;

    drawMask();
    EXPECT_EQ(row(), std::vector<uint32_t>(8, k)) << "a mask draws no colour";
    drawRed(1 | 0x10000);
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(row(), (std::vector<uint32_t>{r, r, r, r, k, k, k, k})) << "masked in";

    // The depth is left out of this clear and drawRed writes none, so the mask is still there for
    // the masked-out draw.
    device->Clear(0, nullptr, ClearFlag::Target, k, 1.0f, 0);
    drawRed(1 | 0x40000);
    EXPECT_EQ(row(), (std::vector<uint32_t>{k, k, k, k, r, r, r, r})) << "masked out";

    // A segment with the mask-clear flag ends the mask for what follows.
    device->Clear(0, nullptr, ClearFlag::Target, k, 1.0f, 0);
    // With 1.0 everywhere, 0.51 is greater nowhere and the masked-in quad vanishes.
    device->Clear(0, nullptr, ClearFlag::ZBuffer, 0, 1.0f, 0);
    drawRed(1 | 0x10000);
    EXPECT_EQ(row(), std::vector<uint32_t>(8, k)) << "masked in without a mask";
}

TEST_F(DeviceTest, PointSamplingTakesTheNearestTexelAndBilinearBlendsNeighbours)
{
    // Two texels stretched over eight pixels: texel centres fall on pixels 1.5 and 5.5.
    Ref<Texture> texture = MakeTexture(2, 1, {0xFF000000, 0xFFFFFFFF});
    device->SetTexture(0, texture.Get());
    ApplyBlendMode(0, false, true);
    ASSERT_EQ(DrawQuads({{-0.5f, -0.5f, 7.5f, 0.5f}}), Result::Ok);
    std::vector<uint32_t> pixels = BackBufferPixels();
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(pixels[size_t(x)], x < 4 ? 0xFF000000u : 0xFFFFFFFFu) << "point, pixel " << x;
    }

    ApplyBlendMode(0, true, true);
    ASSERT_EQ(DrawQuads({{-0.5f, -0.5f, 7.5f, 0.5f}}), Result::Ok);
    pixels = BackBufferPixels();
    // Pixel x samples texel coordinate (x + 0.5) / 4 - 0.5, clamped at the edges, with eight
    // bits of fraction: 0, 0, 32/256, 96/256, 160/256, 224/256, 1, 1 of white.
    const uint32_t grey[] = {0, 0, 32, 96, 159, 223, 255, 255};
    // The fractions turn into bytes by a factor of 255, not 256: 160/256 gives 159.4 and so 159,
    // while 96/256 gives 95.6 and so 96.
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(pixels[size_t(x)], Argb(255, grey[x], grey[x], grey[x])) << "bilinear, pixel " << x;
    }
}

TEST_F(DeviceTest, MinifiedAndMagnifiedPrimitivesUseTheirOwnFilter)
{
    Ref<Texture> texture = MakeTexture(2, 1, {0xFF000000, 0xFFFFFFFF});
    device->SetTexture(0, texture.Get());
    ApplyBlendMode(0, false, true);
    // Has to follow ApplyBlendMode, which has just set both filters to point.
    device->SetTextureStageState(0, TextureStageState::MagFilter, Filter::Linear);
    // Stretched: the magnification filter applies and blends.
    ASSERT_EQ(DrawQuads({{-0.5f, -0.5f, 7.5f, 0.5f}}), Result::Ok);
    EXPECT_EQ(BackBufferPixels()[3], Argb(255, 96, 96, 96));
    // Squeezed to one pixel: the minification filter (point) takes the texel at u = 0.5.
    ASSERT_EQ(DrawQuads({{9.5f, -0.5f, 10.5f, 0.5f}}), Result::Ok);
    // u = 0.5 is texel coordinate 1.0, where the white texel begins; linear filtering would have
    // mixed both texels to grey.
    EXPECT_EQ(BackBufferPixels()[10], 0xFFFFFFFFu);
}

TEST_F(DeviceTest, StageWithoutTextureSamplesOpaqueWhite)
{
    // Mode 1 multiplies texture and diffuse, so a white sample leaves the vertex colour as it is,
    // and its alpha of 255 lets it replace the destination.
    ApplyBlendMode(1, false, true);
    device->SetTexture(0, nullptr);
    ASSERT_EQ(DrawQuads({{0, 0, 1, 1, 0, 0, 1, 1, 0xFF336699}}), Result::Ok);
    EXPECT_EQ(BackBufferPixels()[0], 0xFF336699u);
}

TEST_F(DeviceTest, GouraudColorsAreInterpolatedAcrossATriangle)
{
    ApplyBlendMode(0, false, false);
    // Red at x = 0 fading to black at x = 8 along the top row.
    ASSERT_EQ(DrawTriangle({0, 0, 0.5f, 0.5f, 0xFFFF0000, 0, 0}, {8, 0, 0.5f, 0.5f, 0xFF000000, 0, 0},
                           {0, 8, 0.5f, 0.5f, 0xFFFF0000, 0, 0}),
              Result::Ok);
    const std::vector<uint32_t> pixels = BackBufferPixels();
    // Pixel x samples the triangle at exactly x: pixel 1 gets 255 * 7 / 8 = 223.1, hence 223.
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(pixels[size_t(x)], Argb(255, RoundedByte(255.0 * (8 - x) / 8), 0, 0)) << x;
    }
    device->SetRenderState(RenderState::ShadeMode, Shade::Flat);
    ASSERT_EQ(DrawTriangle({0, 8, 0.5f, 0.5f, 0xFF00FF00, 0, 0}, {8, 8, 0.5f, 0.5f, 0xFF000000, 0, 0},
                           {0, 16, 0.5f, 0.5f, 0xFF000000, 0, 0}),
              Result::Ok);
    // Pixel 6 of row 8 lies near the black second vertex; interpolation would leave it a green of
    // about 64.
    EXPECT_EQ(BackBufferPixels()[8 * 16 + 6], 0xFF00FF00u) << "flat shading takes the first vertex";
}
