/*
 * Checks that a target clear which the device holds back gives the same pixels as one carried out
 * at once. Each case runs twice on one device: first with its draws straight after the clear, then
 * with the cleared target read back in between, which brings the clear out before the draws. Both
 * runs start with a whole clear, so the second owes nothing to the first. The last test looks at a
 * clear in other ways, by sampling the target as a texture and by presenting it.
 */
#include <functional>
#include <ostream>
#include <string>

#include "tests/platform/device/DeviceFixture.h"

using namespace DeviceTesting;

namespace {

// The alpha of 0x80 tells the formats apart: A8R8G8B8 has to give it back, while X8R8G8B8 reads as
// 255.
constexpr uint32_t kClear = 0x80336699;

// Draws after a clear of the whole target. The device writes a cleared row only when something
// reads it or writes part of it, and skips it under pixels that are replaced outright: the
// pixels must be the same as when the clear was made at once.
class DeferredClearTest;

// `draw` needs the forward declaration above, because the test class in turn takes DrawCase as its
// parameter type. `target` and `width` shape the back buffer, which is 6 rows high in each case.
struct DrawCase {
    const char* what;
    Format target;
    uint32_t width;
    std::function<void(DeferredClearTest&)> draw;
};

void PrintTo(const DrawCase& drawCase, std::ostream* out)
{
    *out << drawCase.what;
}

class DeferredClearTest : public DeviceTest, public ::testing::WithParamInterface<DrawCase> {
protected:
    // Replaces the fixture's own SetUp, so a single device is made, with the size and format of
    // the case.
    void SetUp() override { MakeDevice(GetParam().width, 6, GetParam().target); }

    // The back buffer after the case's draws, with the clear read back before them or not.
    std::vector<uint32_t> ClearAndDraw(bool readClearFirst)
    {
        Clear(nullptr, kClear);
        if (readClearFirst) {
            const std::vector<uint32_t> cleared = BackBufferPixels();
            const uint32_t expected = GetParam().target == Format::X8R8G8B8 ? (kClear | 0xFF000000u) : kClear;
            EXPECT_EQ(cleared, std::vector<uint32_t>(cleared.size(), expected));
        }
        GetParam().draw(*this);
        return BackBufferPixels();
    }

public:
    // A texture with every texel opaque but the one at `translucentAt` (none when out of range).
    Ref<Texture> Picture(uint32_t width, uint32_t translucentAt = ~0u, uint32_t translucentAlpha = 0x80)
    {
        std::vector<uint32_t> texels(size_t(width) * 6);
        for (size_t i = 0; i < texels.size(); ++i) {
            // Spreads the index over the colour bits so that neighbours differ and a misplaced
            // pixel shows. Texel 1 becomes 0x9E3779B1 >> 8 = 0x9E3779, stored as 0xFF9E3779.
            texels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
        }
        // The default index ~0u lies beyond these textures and changes nothing. Otherwise the
        // colour bits stay and the alpha alone is replaced.
        if (translucentAt < texels.size()) {
            texels[translucentAt] = (texels[translucentAt] & 0x00FFFFFF) | translucentAlpha << 24;
        }
        return MakeTexture(width, 6, texels);
    }

    void DrawPicture(Texture* texture, float left, float top, float right, float bottom, uint32_t material,
                     bool alphaTest = false)
    {
        ApplyBlendMode(material, false, true);
        if (alphaTest) {
            // Comes after ApplyBlendMode because mode 0 turns the test off. The comparison and
            // reference are still those of MakeDevice, which refuse alpha 0.
            device->SetRenderState(RenderState::AlphaTestEnable, 1u);
        }
        device->SetTexture(0, texture);
        // The half pixel makes the quad cover columns left to right - 1. A picture of the quad's
        // own size then maps texel to pixel, so index 2 * 16 + 7 lands on column 7 of row 2.
        ASSERT_EQ(DrawQuads({{left - 0.5f, top - 0.5f, right - 0.5f, bottom - 0.5f}}), Result::Ok);
    }

    // The slanted edges start and end each row at different columns, and the pixels outside them
    // must still show the clear.
    void DrawShadedTriangle()
    {
        ApplyBlendMode(0, false, false);
        ASSERT_EQ(DrawTriangle({1, 0, 0.5f, 0.5f, 0xFF00FF00, 0, 0}, {15, 2, 0.5f, 0.5f, 0xFF0000FF, 0, 0},
                               {4, 6, 0.5f, 0.5f, 0xFFFF0000, 0, 0}),
                  Result::Ok);
    }

    void Clear(const IntRect* part, uint32_t colour)
    {
        // No rectangle, with a count of 0, stands for the whole target.
        ASSERT_EQ(device->Clear(part ? 1 : 0, part, ClearFlag::Target, colour, 1.0f, 0), Result::Ok);
    }
};

TEST_P(DeferredClearTest, GivesThePixelsOfAClearMadeAtOnce)
{
    SCOPED_TRACE(GetParam().what);
    // Stored first to fix the order: as two arguments of one comparison, the runs could be
    // evaluated either way round.
    const std::vector<uint32_t> deferred = ClearAndDraw(false);
    EXPECT_EQ(deferred, ClearAndDraw(true));
}

// Material words as the quad batch sets them: 0 replaces, 1 blends by alpha, 2 adds.
const DrawCase kCases[] = {
    {"an opaque picture over the whole target", Format::X8R8G8B8, 16,
     [](DeferredClearTest& t) { t.DrawPicture(t.Picture(16).Get(), 0, 0, 16, 6, 0); }},
    {"an opaque picture over part of each row", Format::X8R8G8B8, 16,
     [](DeferredClearTest& t) { t.DrawPicture(t.Picture(16).Get(), 3, 1, 11, 5, 1); }},
    {"a blended picture with a translucent texel", Format::X8R8G8B8, 16,
     [](DeferredClearTest& t) { t.DrawPicture(t.Picture(16, 2 * 16 + 7).Get(), 0, 0, 16, 6, 1); }},
    {"a blended picture with a transparent texel, on a target with alpha", Format::A8R8G8B8, 16,
     [](DeferredClearTest& t) { t.DrawPicture(t.Picture(16, 3 * 16 + 1, 0).Get(), 0, 0, 16, 6, 1); }},
    {"an alpha-tested replace that refuses a texel", Format::X8R8G8B8, 16,
     [](DeferredClearTest& t) { t.DrawPicture(t.Picture(16, 16 + 5, 0).Get(), 0, 0, 16, 6, 0, true); }},
    {"an added picture", Format::X8R8G8B8, 16,
     [](DeferredClearTest& t) { t.DrawPicture(t.Picture(16).Get(), 0, 0, 16, 6, 2); }},
    {"a triangle in shaded colours", Format::A8R8G8B8, 16, [](DeferredClearTest& t) { t.DrawShadedTriangle(); }},
    {"rows wider than the working buffer, covered in two parts", Format::X8R8G8B8, 2304,
     [](DeferredClearTest& t) {
         // Columns 0 to 99 keep the clear in all rows. Rows 2 and 3 take both pictures, which
         // overlap in columns 1000 to 2147; the other rows also show the clear from column 2148
         // on.
         t.DrawPicture(t.Picture(2048).Get(), 100, 0, 2148, 6, 1);
         t.DrawPicture(t.Picture(2048, 5 * 2048 + 2000).Get(), 1000, 2, 2304, 4, 1);
     }},
    {"a smaller clear and a second whole clear between draws", Format::X8R8G8B8, 16,
     [](DeferredClearTest& t) {
         const IntRect part{2, 2, 9, 4};
         t.Clear(&part, 0xFF00FF00);
         t.DrawPicture(t.Picture(16).Get(), 4, 0, 12, 6, 1);
         // Wipes out all that came before, so the result is this colour with the last picture over
         // columns 0 to 7 of rows 0 to 2.
         t.Clear(nullptr, 0xFF0000FF);
         t.DrawPicture(t.Picture(16, 7).Get(), 0, 0, 8, 3, 1);
     }},
};

// The index serves as the name because `what` holds spaces and commas, which googletest does not
// accept in test names.
INSTANTIATE_TEST_SUITE_P(Draws, DeferredClearTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DrawCase>& info) { return "Case" + std::to_string(info.index); });

} // namespace

// Everything that reads a target sees its clear: a texture drawn from, a copy, the window.
TEST_F(DeviceTest, ReadersOfAClearedTargetSeeTheClear)
{
    Ref<Texture> target;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Default, target.Receive()),
              Result::Ok);
    Ref<Surface> surface, back, depth;
    ASSERT_EQ(target->GetSurfaceLevel(0, surface.Receive()), Result::Ok);
    ASSERT_EQ(device->GetBackBuffer(0, BackBufferType::Mono, back.Receive()), Result::Ok);
    // Fetched before the switch below, which binds no depth surface, so that it can be put back
    // afterwards.
    ASSERT_EQ(device->GetDepthStencilSurface(depth.Receive()), Result::Ok);
    ASSERT_EQ(device->SetRenderTarget(surface.Get(), nullptr), Result::Ok);
    ASSERT_EQ(device->Clear(0, nullptr, ClearFlag::Target, 0xFF204060, 1.0f, 0), Result::Ok);
    // Nothing is drawn between the clear and this switch, so sampling the texture is what has to
    // bring the clear out.
    ASSERT_EQ(device->SetRenderTarget(back.Get(), depth.Get()), Result::Ok);
    for (const bool linear : {false, true}) {
        ApplyBlendMode(0, linear, true);
        device->SetTexture(0, target.Get());
        ASSERT_EQ(DrawQuads({{0, 0, 8, 8}}), Result::Ok);
        EXPECT_EQ(BackBufferPixels()[3 * 16 + 5], 0xFF204060u) << (linear ? "filtered" : "point");
    }
    device->SetTexture(0, nullptr);

    ASSERT_EQ(device->Clear(0, nullptr, ClearFlag::Target, 0xFF0A0B0C, 1.0f, 0), Result::Ok);
    // Follows the clear with no draw or read-back between, so the frame in the window must come
    // from the clear itself.
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), Result::Ok);
    EXPECT_EQ(windows->LastWindow()->lastFrame, std::vector<uint32_t>(16 * 16, 0xFF0A0B0Cu));
}
