/*
 * Checks how an 8-bit bitmap held in memory becomes the alpha channel of an already decoded image.
 * Each test builds a bitmap with BuildBmp, sometimes damages its bytes, applies it to an opaque
 * image of known colours and reads the texels back. The colours encode the texel position, so a
 * shifted or flipped row shows up as well as a wrong alpha.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/AlphaMask.h"
#include "engine/render/DecodedImage.h"
#include "tests/engine/render/ImageTestSupport.h"
#include "tests/support/ImageEncoders.h"

using namespace KavellEngine;
using namespace KavellTest;

namespace {

// An opaque image whose texel (x, y) is 0xFF, y, x, 0x5A.
void MakeOpaqueImage(DecodedImage& image, uint32_t width, uint32_t height)
{
    // A failed assertion here leaves only this helper; the calling test carries on with an
    // incomplete image.
    ASSERT_TRUE(CreateImageTexture(image, width, height));
    LockedTexels texels;
    ASSERT_TRUE(image.LockTexture(texels));
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* t = texels.Row(y) + x * 4;
            t[0] = 0x5A;
            t[1] = static_cast<uint8_t>(x);
            t[2] = static_cast<uint8_t>(y);
            t[3] = 0xFF;
        }
    }
    // The texels are written through the lock, so it is released before the callers read the
    // image.
    image.UnlockTexture();
    image.SetImageSize(width, height);
}

// Overwrites four bytes in place, lowest byte first, so 10 becomes 0A 00 00 00. The file must
// reach at least to at + 3.
void PutLe32(std::string& file, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>(value >> (8 * i));
}

} // namespace

TEST(AlphaMask, TheLastStoredRowGivesTheTopRowItsAlpha)
{
    // 50 x 10: rows of 52 bytes in the file, bottom row first.
    std::vector<uint8_t> stored(50 * 10);
    for (uint32_t row = 0; row < 10; ++row) {
        // The largest value is 9 * 20 + 49 = 229, so no value wraps in its byte.
        for (uint32_t x = 0; x < 50; ++x) stored[row * 50 + x] = static_cast<uint8_t>(row * 20 + x);
    }
    const std::string mask = BuildBmp(50, 10, 8, stored);
    // Headers of 54 bytes, a palette of 256 entries of 4 bytes, then ten rows padded from 50 to 52
    // bytes.
    ASSERT_EQ(mask.size(), 54u + 1024u + 52u * 10u);

    DecodedImage image;
    MakeOpaqueImage(image, 50, 10);
    ASSERT_TRUE(ApplyAlphaMask(Bytes(mask), mask.size(), image));
    for (uint32_t y = 0; y < 10; ++y) {
        for (uint32_t x = 0; x < 50; ++x) {
            // Image row 0 takes stored row 9, so texel (0, 0) has alpha 180 and texel (0, 9) has
            // alpha 0.
            const uint8_t alpha = static_cast<uint8_t>((9 - y) * 20 + x);
            ASSERT_EQ(image.GetTexel(x, y), Argb(static_cast<uint8_t>(y), static_cast<uint8_t>(x), 0x5A, alpha)) << x << "," << y;
        }
    }
}

TEST(AlphaMask, TheFileSizeInTheHeaderIsNotTrusted)
{
    const std::string mask = BuildBmp(3, 2, 8, {1, 2, 3, 4, 5, 6});
    for (const uint32_t claimed : {0u, 10u, 0x7FFFFFFFu}) {
        std::string file = mask;
        // Offset 2 holds the file size field; the size passed to ApplyAlphaMask stays the real
        // one.
        PutLe32(file, 2, claimed);
        DecodedImage image;
        MakeOpaqueImage(image, 3, 2);
        ASSERT_TRUE(ApplyAlphaMask(Bytes(file), file.size(), image)) << claimed;
        // The bottom row 1, 2, 3 is stored first, so the top left texel gets 4 and the bottom
        // right one gets 3.
        EXPECT_EQ(image.GetTexel(0, 0) >> 24, 4u);
        EXPECT_EQ(image.GetTexel(2, 1) >> 24, 3u);
    }
}

TEST(AlphaMask, AnyOtherFileLeavesTheImageAsItWas)
{
    const std::vector<uint8_t> rows(6 * 4, 0x10);
    const std::string good = BuildBmp(6, 4, 8, rows);
    std::string notBitmap = good;
    notBitmap[0] = 'X';
    std::string offsetPastEnd = good;
    PutLe32(offsetPastEnd, 10, static_cast<uint32_t>(good.size() + 1));
    std::string hugeOffset = good;
    // Adding the 32 bytes of pixel rows to this offset in 32 bits would wrap round to 16, so a
    // bounds check done that way would let it pass.
    PutLe32(hugeOffset, 10, 0xFFFFFFF0u);
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"empty", std::string()},
        {"shorter than its headers", good.substr(0, 53)},
        {"24 bits", BuildBmp(6, 4, 24, std::vector<uint8_t>(6 * 4 * 3, 0x10))},
        {"narrower", BuildBmp(5, 4, 8, std::vector<uint8_t>(5 * 4, 0x10))},
        {"shorter", BuildBmp(6, 3, 8, std::vector<uint8_t>(6 * 3, 0x10))},
        {"stored top row first", BuildBmp(6, -4, 8, rows)},
        {"not BM", notBitmap},
        {"data offset past the end", offsetPastEnd},
        {"data offset far past the end", hugeOffset},
        {"last row cut by one byte", good.substr(0, good.size() - 1)},
    };
    for (const auto& c : cases) {
        DecodedImage image;
        MakeOpaqueImage(image, 6, 4);
        // The whole image is compared, since a refusal must come before the first alpha is
        // written.
        const std::vector<uint32_t> before = ImageTexels(image);
        EXPECT_FALSE(ApplyAlphaMask(Bytes(c.file), c.file.size(), image)) << c.what;
        EXPECT_EQ(ImageTexels(image), before) << c.what;
    }
    // An image that never got a texture refuses even a well-formed mask.
    DecodedImage none;
    EXPECT_FALSE(ApplyAlphaMask(Bytes(good), good.size(), none));
}

// With a width of 0 the sizes still match and there is nothing to copy, which counts as success.
// Reading a texel of such an image gives 0.
TEST(AlphaMask, AnImageWithoutWidthTakesAMaskWithoutPixels)
{
    const std::string mask = BuildBmp(0, 7, 8, {});
    DecodedImage image;
    MakeOpaqueImage(image, 0, 7);
    EXPECT_TRUE(ApplyAlphaMask(Bytes(mask), mask.size(), image));
    EXPECT_EQ(image.GetTexel(0, 0), 0u);
}
