/*
 * Draws an image instance into a pixel buffer away from the screen, first on its own, then in the
 * middle of a screen frame, then with calls that have to fail. The tests share one 4 x 4 image
 * whose texels the fixture keeps for comparison. Besides the pixels they check the state left on
 * the device, namely its render target and whether a scene is open.
 */
#include <gtest/gtest.h>

#include "engine/scene/RenderInstanceToPixels.h"
#include "tests/engine/scene/ImageSceneFixture.h"

using namespace KavellEngine;
using namespace ImageSceneTesting;

namespace {

class RenderInstanceToPixelsTest : public ImageSceneTest {
protected:
    // A 4 x 4 image of opaque texels with a transparent top-left one.
    Instance_Image& SmallImage()
    {
        texels = Gradient(4, 4);
        // Alpha is 0 but red stays in the colour, so a texel copied without regard to alpha would
        // differ from the transparent white expected.
        texels[0] = 0x00FF0000;
        PutPng("small.png", 4, 4, texels);
        EXPECT_TRUE(AddImageDefinition(library, String(u"Small"), String(u"small.png")));
        Instance_Image& image = Create(u"Small");
        // Without filtering an enlarged texel is a plain block, which allows exact comparison.
        image.SetAllowFiltering(false);
        return image;
    }

    // The reference ends with the call, so the result serves to compare identity, not to be used
    // as a surface.
    Gfx::Surface* CurrentTarget()
    {
        Gfx::Ref<Gfx::Surface> target;
        renderer->GetDevice()->GetRenderTarget(target.Receive());
        return target.Get();
    }

    std::vector<uint32_t> texels;
};

TEST_F(RenderInstanceToPixelsTest, DrawsTheImageScaledOnTransparentWhite)
{
    Instance_Image& image = SmallImage();
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(RenderInstanceToPixels(image, 8, 8, 4, 4, pixels));
    ASSERT_EQ(pixels.size(), 64u);
    for (uint32_t y = 0; y < 8; ++y) {
        for (uint32_t x = 0; x < 8; ++x) {
            // At twice the size a texel covers 2 x 2 pixels: pixel (5, 3) comes from column 2 of
            // row 1, index 6.
            const uint32_t texel = texels[(y / 2) * 4 + x / 2];
            const uint32_t expected = (texel >> 24) == 0 ? 0x00FFFFFFu : texel;
            ASSERT_EQ(pixels[y * 8 + x], expected) << x << "," << y;
        }
    }
    EXPECT_FALSE(renderer->GetDevice()->InScene());
}

TEST_F(RenderInstanceToPixelsTest, InsideAFrameTheScreenKeepsItsTargetAndItsQuads)
{
    Instance_Image& image = SmallImage();
    image.SetPosition(20, 10);
    Gfx::Surface* screenTarget = CurrentTarget();
    std::vector<uint32_t> pixels;
    bool rendered = false;
    renderHost->draw = [&] {
        image.Draw(kIdentityMatrix3, 1.0f); // held in the batch while the off-screen draw runs
        image.SetPosition(0, 0);
        rendered = RenderInstanceToPixels(image, 4, 4, 4, 4, pixels);
        EXPECT_TRUE(renderer->GetDevice()->InScene());
        image.SetPosition(40, 20);
        image.Draw(kIdentityMatrix3, 1.0f);
    };
    renderer->RenderFrame();
    ASSERT_TRUE(rendered);
    EXPECT_EQ(CurrentTarget(), screenTarget);
    EXPECT_EQ(pixels[5], texels[5]);
    const std::vector<uint32_t> screen = BackBuffer();
    // Index 5 is texel (1, 1), so the image at (20, 10) shows it at (21, 11), although the
    // position changed while the quad was held. The later one lands at (41, 21).
    EXPECT_EQ(screen[11 * kScreenWidth + 21], texels[5] & 0xFFFFFF);
    EXPECT_EQ(screen[21 * kScreenWidth + 41], texels[5] & 0xFFFFFF);
    EXPECT_EQ(screen[0], kBackground & 0xFFFFFF);
}

TEST_F(RenderInstanceToPixelsTest, FailuresLeaveTheBufferAndRestoreTheTarget)
{
    Instance_Image& image = SmallImage();
    std::vector<uint32_t> pixels = {7, 7};
    EXPECT_FALSE(RenderInstanceToPixels(image, 4, 4, 0, 4, pixels));
    EXPECT_FALSE(RenderInstanceToPixels(image, 0, 4, 4, 4, pixels));
    // Queues one failure for the next texture creation, after the two calls with a zero size.
    graphics.Faults().createTexture.push_back(Gfx::Result::OutOfVideoMemory);
    EXPECT_FALSE(RenderInstanceToPixels(image, 4, 4, 4, 4, pixels));
    EXPECT_EQ(pixels, (std::vector<uint32_t>{7, 7}));
    EXPECT_FALSE(renderer->GetDevice()->InScene());

    // A target larger than the frame's depth surface is drawn without depth, not on the screen.
    Gfx::Surface* screenTarget = CurrentTarget();
    ASSERT_TRUE(RenderInstanceToPixels(image, 128, 96, 4, 4, pixels));
    EXPECT_EQ(CurrentTarget(), screenTarget);
    EXPECT_EQ(pixels.size(), 128u * 96u);
    // Texels are 32 pixels wide and 24 high here, so (40, 40) falls in texel (1, 1), index 5.
    EXPECT_EQ(pixels[40 * 128 + 40], texels[5]);
}

} // namespace
