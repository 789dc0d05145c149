/*
 * Encodes small JPEG 2000 images in memory, as JP2 files and as bare codestreams, and decodes them
 * again. Since the encoding is lossless, texels are compared for equality with the original
 * samples. Further tests cover the texture area beyond the image, the scaling of other sample
 * precisions, and input that must be refused without leaving a texture behind.
 */
#include <gtest/gtest.h>

#include "engine/render/DecodedImage.h"
#include "engine/render/Jp2Decoder.h"
#include "tests/engine/render/ImageTestSupport.h"
#include "tests/support/ImageEncoders.h"

using namespace KavellEngine;
using namespace KavellTest;

TEST(Jp2Decoder, EveryComponentCountDecodesLosslesslyFromBothContainers)
{
    for (const Jp2Container container : {Jp2Container::Jp2, Jp2Container::Codestream}) {
        for (const uint32_t components : {1u, 2u, 3u, 4u}) {
            const std::vector<uint8_t> samples = PatternSamples(21, 11, components, components);
            const std::string file = EncodeJp2(21, 11, components, Widened(samples), container);
            ASSERT_FALSE(file.empty()) << components;
            DecodedImage image;
            ASSERT_TRUE(DecodeJp2Data(Bytes(file), file.size(), image)) << components;
            EXPECT_EQ(image.GetWidth(), 21u);
            EXPECT_EQ(image.GetHeight(), 11u);
            EXPECT_EQ(image.GetTextureWidth(), 32u);
            EXPECT_EQ(image.GetTextureHeight(), 16u);
            EXPECT_EQ(ImageTexels(image), ExpectedTexels(samples, components)) << components;
        }
    }
}

TEST(Jp2Decoder, TheTextureOutsideTheImageIsWhite)
{
    const std::string file = EncodeJp2(5, 3, 3, Widened(PatternSamples(5, 3, 3)), Jp2Container::Jp2);
    DecodedImage image;
    ASSERT_TRUE(DecodeJp2Data(Bytes(file), file.size(), image));
    // A 5 x 3 image gets an 8 x 4 texture. The three texels are the first one right of the image,
    // the far corner, and the first one below the image.
    EXPECT_EQ(image.GetTexel(5, 0), 0xFFFFFFFFu);
    EXPECT_EQ(image.GetTexel(7, 3), 0xFFFFFFFFu);
    EXPECT_EQ(image.GetTexel(0, 3), 0xFFFFFFFFu);
}

TEST(Jp2Decoder, SamplesOfOtherPrecisionsAreScaledToEightBits)
{
    // The expected values equal sample * 255 / (2^precision - 1), rounded to nearest: 2048 at 12
    // bits is 127.5 and becomes 128, 1000 is 62.3 and becomes 62, and 1 at 4 bits is 255 / 15 =
    // 17.
    const struct {
        uint32_t precision;
        int32_t sample;
        uint8_t expected;
    } cases[] = {{12, 0, 0}, {12, 4095, 255}, {12, 2048, 128}, {12, 1000, 62}, {4, 15, 255}, {4, 1, 17}, {1, 1, 255}};
    for (const auto& c : cases) {
        // All 16 samples are equal, so reading any one texel is enough.
        const std::string file = EncodeJp2(4, 4, 1, std::vector<int32_t>(16, c.sample), Jp2Container::Codestream, c.precision);
        ASSERT_FALSE(file.empty());
        DecodedImage image;
        ASSERT_TRUE(DecodeJp2Data(Bytes(file), file.size(), image)) << c.precision << " " << c.sample;
        EXPECT_EQ(image.GetTexel(3, 3), Argb(c.expected, c.expected, c.expected)) << c.precision << " " << c.sample;
    }
}

TEST(Jp2Decoder, DamagedShortAndUnsupportedFilesFailWithoutATexture)
{
    for (const Jp2Container container : {Jp2Container::Jp2, Jp2Container::Codestream}) {
        const std::string good = EncodeJp2(64, 48, 3, Widened(PatternSamples(64, 48, 3)), container);
        ASSERT_FALSE(good.empty());
        // The signature case keeps 12 bytes of the JP2 file but only 4 of the codestream, whose
        // opening is shorter. The last two cases are encoded whole, so they test the component
        // count and the size rather than damage.
        std::vector<std::pair<std::string, std::string>> cases = {
            {"empty", std::string()},
            {"signature only", good.substr(0, container == Jp2Container::Jp2 ? 12 : 4)},
            {"unknown signature", "\x89PNG" + good.substr(4)},
            {"five components", EncodeJp2(8, 8, 5, std::vector<int32_t>(8 * 8 * 5, 9), container)},
            {"4097 wide", EncodeJp2(4097, 1, 1, std::vector<int32_t>(4097, 9), container)},
        };
        // Starts just past the 12 signature bytes and spreads about 17 cuts over the file. The
        // file must have at least 17 bytes, or the step would be 0 and the loop endless.
        for (size_t length = 13; length < good.size(); length += good.size() / 17) {
            cases.emplace_back("cut at " + std::to_string(length), good.substr(0, length));
        }
        for (const auto& [what, file] : cases) {
            DecodedImage image;
            EXPECT_FALSE(DecodeJp2Data(Bytes(file), file.size(), image)) << what;
            EXPECT_FALSE(image.HasTexture()) << what;
        }
    }
}
