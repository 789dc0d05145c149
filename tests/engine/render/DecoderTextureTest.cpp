/*
 * Runs the TGA, PNG, JPEG and JPEG 2000 decoders through one table of cases, so that the same
 * rules about writing to a texture are checked for each format. Decoders() encodes a 13 by 6
 * picture in memory, and the tests decode those bytes into different textures: a plain image as
 * the reference, one with padded rows, and one that fails on purpose.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <functional>

#include "engine/render/DecodedImage.h"
#include "engine/render/Jp2Decoder.h"
#include "engine/render/JpegDecoder.h"
#include "engine/render/PngDecoder.h"
#include "engine/render/TgaImage.h"
#include "tests/engine/render/ImageTestSupport.h"
#include "tests/support/ImageEncoders.h"

using namespace KavellEngine;
using namespace KavellTest;

namespace {

using Decoder = std::function<bool(const uint8_t*, size_t, IImageTexture&)>;

struct DecoderCase {
    const char* name;
    std::string file;
    Decoder decode;
    // The JPEG 2000 reader fills the whole locked area, row padding included.
    bool keepsPadding;
};

std::vector<DecoderCase> Decoders()
{
    const std::vector<uint8_t> rgba = PatternSamples(13, 6, 4);
    std::vector<uint8_t> bgra = rgba;
    // The TGA case gets its samples blue first, so bytes 0 and 2 of every pixel trade places.
    for (size_t i = 0; i < bgra.size(); i += 4) std::swap(bgra[i], bgra[i + 2]);
    return {
        {"TGA", BuildTga(13, 6, 32, 0, bgra),
         [](const uint8_t* d, size_t s, IImageTexture& t) { return ReadTgaImage(d, s, TgaRows::FirstOnTop, t); }, true},
        {"PNG", EncodePng(13, 6, PNG_COLOR_TYPE_RGB_ALPHA, 8, rgba), DecodePngImage, true},
        {"JPEG", EncodeJpeg(13, 6, JpegKind::Colour, PatternSamples(13, 6, 3)), DecodeJpegData, true},
        {"JPEG 2000", EncodeJp2(13, 6, 4, Widened(rgba), Jp2Container::Jp2), DecodeJp2Data, false},
    };
}

} // namespace

TEST(DecoderTexture, RowsAreWrittenAtTheTexturePitch)
{
    for (const DecoderCase& c : Decoders()) {
        ASSERT_FALSE(c.file.empty()) << c.name;
        DecodedImage plain;
        PaddedTexture padded;
        ASSERT_TRUE(c.decode(Bytes(c.file), c.file.size(), plain)) << c.name;
        ASSERT_TRUE(c.decode(Bytes(c.file), c.file.size(), padded)) << c.name;
        uint32_t width = 0;
        uint32_t height = 0;
        padded.GetImageSize(width, height);
        EXPECT_EQ(width, 13u) << c.name;
        EXPECT_EQ(height, 6u) << c.name;
        for (uint32_t y = 0; y < 6; ++y) {
            for (uint32_t x = 0; x < 13; ++x) {
                // The reference is the same decoder's output and not the source samples, so the
                // lossy JPEG case can be compared exactly too.
                ASSERT_EQ(padded.GetTexel(x, y), plain.GetTexel(x, y)) << c.name << " " << x << "," << y;
            }
        }
        if (c.keepsPadding) {
            EXPECT_TRUE(padded.PaddingUntouched()) << c.name;
        }
    }
}

TEST(DecoderTexture, ADeviceThatCannotMakeOrLockTheTextureFailsTheDecode)
{
    for (const DecoderCase& c : Decoders()) {
        // With either setting the decoder has to report the failure, leave no texture behind and
        // set no image size.
        for (const bool creates : {false, true}) {
            FailingTexture texture(creates);
            EXPECT_FALSE(c.decode(Bytes(c.file), c.file.size(), texture)) << c.name << " " << creates;
            EXPECT_FALSE(texture.HasTexture()) << c.name;
            EXPECT_EQ(texture.sizesSet, 0) << c.name;
        }
    }
}
