/*
 * Checks how a decoded image gets its texture and how texels are reached: sides are rounded up to
 * powers of two, sides above 4096 are refused, and writing goes through a lock that can be held
 * once at a time.
 */
#include <gtest/gtest.h>

#include "engine/render/DecodedImage.h"
#include "engine/render/ImageTexture.h"

using namespace KavellEngine;

TEST(TextureSideFor, IsTheSmallestPowerOfTwoNotBelowTheSide)
{
    // The edges are 0, which still gives a side of 1, exact powers, which stay as they are, and
    // one past a power, which doubles.
    const struct {
        uint32_t side;
        uint32_t texture;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {600, 1024}, {1000, 1024}, {1024, 1024}, {1025, 2048}, {4096, 4096}};
    for (const auto& c : cases) {
        EXPECT_EQ(TextureSideFor(c.side), c.texture) << c.side;
    }
}

TEST(CreateImageTexture, RoundsBothSidesUpAndRefusesSidesAboveTheLimit)
{
    DecodedImage image;
    ASSERT_TRUE(CreateImageTexture(image, 1000, 600));
    EXPECT_EQ(image.GetTextureWidth(), 1024u);
    EXPECT_EQ(image.GetTextureHeight(), 1024u);
    // 1024 texels of 4 bytes, with no padding between rows.
    EXPECT_EQ(image.GetPitch(), 4096u);

    ASSERT_TRUE(CreateImageTexture(image, 0, 1));
    EXPECT_EQ(image.GetTextureWidth(), 1u);
    EXPECT_EQ(image.GetTextureHeight(), 1u);

    DecodedImage tooLarge;
    EXPECT_FALSE(CreateImageTexture(tooLarge, 4097, 1));
    EXPECT_FALSE(CreateImageTexture(tooLarge, 1, 4097));
    EXPECT_FALSE(tooLarge.HasTexture());
}

TEST(DecodedImage, LocksOnceAtATimeAndReadsTexelsAsArgb)
{
    DecodedImage image;
    LockedTexels texels;
    EXPECT_FALSE(image.LockTexture(texels));
    ASSERT_TRUE(image.CreateTexture(2, 2));
    ASSERT_TRUE(image.LockTexture(texels));
    EXPECT_FALSE(image.LockTexture(texels));
    const uint8_t bgra[4] = {0x11, 0x22, 0x33, 0x44};
    // Row(1) + 4 is the second texel of the second row, that is (1, 1).
    std::copy(bgra, bgra + 4, texels.Row(1) + 4);
    EXPECT_TRUE(image.UnlockTexture());
    EXPECT_FALSE(image.UnlockTexture());
    EXPECT_EQ(image.GetTexel(1, 1), 0x44332211u);
    // A texel nobody wrote reads as zero in a new texture.
    EXPECT_EQ(image.GetTexel(0, 0), 0u);
}
