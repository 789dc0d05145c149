/*
 * Checks that the PNG decoder returns the exact samples of 8-bit RGB and RGBA images, interlaced
 * or not, and refuses other colour types and depths. Damaged files are made from one good file by
 * cutting it or patching its header, and each must fail without leaving a texture.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include "engine/render/DecodedImage.h"
#include "engine/render/PngDecoder.h"
#include "tests/engine/render/ImageTestSupport.h"
#include "tests/support/ImageEncoders.h"

using namespace KavellEngine;
using namespace KavellTest;

namespace {

// The file with its IHDR width and height replaced and the chunk's CRC made to hold again.
std::string WithHeaderSize(std::string file, uint32_t width, uint32_t height)
{
    // Writes big-endian, as PNG stores its numbers, straight into the captured file.
    auto put32 = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>(value >> (24 - 8 * i));
    };
    // The 8-byte signature, the chunk length and the chunk type put the width at 16 and the height
    // at 20.
    put32(16, width);
    put32(20, height);
    // The CRC covers the 4-byte type and the 13 data bytes, 17 from offset 12, and is stored after
    // them at 29. It has to be computed after both sizes are written; with a stale CRC the file
    // would be refused for that and the size never tested.
    put32(29, static_cast<uint32_t>(crc32(0, Bytes(file) + 12, 17)));
    return file;
}

} // namespace

TEST(PngDecoder, TrueColourImagesKeepTheirSamples)
{
    const struct {
        const char* what;
        int colourType;
        uint32_t channels;
        bool interlaced;
    } cases[] = {
        {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 4, false},
        {"RGB", PNG_COLOR_TYPE_RGB, 3, false},
        {"RGBA interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 4, true},
        {"RGB interlaced", PNG_COLOR_TYPE_RGB, 3, true},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> samples = PatternSamples(13, 7, c.channels);
        const std::string file = EncodePng(13, 7, c.colourType, 8, samples, c.interlaced);
        ASSERT_FALSE(file.empty()) << c.what;
        DecodedImage image;
        ASSERT_TRUE(DecodePngImage(Bytes(file), file.size(), image)) << c.what;
        EXPECT_EQ(image.GetWidth(), 13u);
        EXPECT_EQ(image.GetHeight(), 7u);
        EXPECT_EQ(image.GetTextureWidth(), 16u);
        EXPECT_EQ(image.GetTextureHeight(), 8u);
        EXPECT_EQ(ImageTexels(image), ExpectedTexels(samples, c.channels)) << c.what;
    }
}

TEST(PngDecoder, OtherKindsOfImageAreRefused)
{
    // The last column sizes the sample buffer: 16-bit RGB takes 3 * 2 = 6 bytes per pixel.
    const struct {
        const char* what;
        int colourType;
        int bitDepth;
        uint32_t bytesPerPixel;
    } cases[] = {
        {"grey", PNG_COLOR_TYPE_GRAY, 8, 1},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2},
        {"palette", PNG_COLOR_TYPE_PALETTE, 8, 1},
        {"16-bit RGB", PNG_COLOR_TYPE_RGB, 16, 6},
        // 32 bits per pixel like RGBA, but not B, G, R, A bytes.
        {"16-bit grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 16, 4},
    };
    for (const auto& c : cases) {
        const std::string file = EncodePng(5, 4, c.colourType, c.bitDepth, PatternSamples(5, 4, c.bytesPerPixel));
        ASSERT_FALSE(file.empty()) << c.what;
        DecodedImage image;
        EXPECT_FALSE(DecodePngImage(Bytes(file), file.size(), image)) << c.what;
        EXPECT_FALSE(image.HasTexture()) << c.what;
    }
}

TEST(PngDecoder, DamagedShortAndOversizedFilesFailWithoutATexture)
{
    const std::string good = EncodePng(40, 30, PNG_COLOR_TYPE_RGB_ALPHA, 8, PatternSamples(40, 30, 4));
    // The last two cases claim sizes within the limit but need more data than is there: at width
    // 41 a row takes 1 + 41 * 4 = 165 bytes instead of 161, and at height 31 the final row is
    // missing.
    std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", std::string()},
        {"signature only", good.substr(0, 8)},
        {"4097 wide", WithHeaderSize(good, 4097, 30)},
        {"100000 x 100000", WithHeaderSize(good, 100000, 100000)},
        {"wider than its data", WithHeaderSize(good, 41, 30)},
        {"taller than its data", WithHeaderSize(good, 40, 31)},
    };
    std::string badCrc = good;
    // Flips one bit in the first byte of the stored CRC and leaves the header fields intact.
    badCrc[29] = static_cast<char>(badCrc[29] ^ 1);
    cases.emplace_back("IHDR CRC wrong", badCrc);
    // Starts one byte past the signature and spreads about 23 cuts over the file.
    for (size_t length = 9; length < good.size(); length += good.size() / 23) {
        cases.emplace_back("cut at " + std::to_string(length), good.substr(0, length));
    }
    // An IEND chunk is 12 bytes: length, type and CRC with no data. All the pixels are still
    // present here, yet the file must be refused.
    cases.emplace_back("no IEND", good.substr(0, good.size() - 12));
    for (const auto& [what, file] : cases) {
        DecodedImage image;
        EXPECT_FALSE(DecodePngImage(Bytes(file), file.size(), image)) << what;
        EXPECT_FALSE(image.HasTexture()) << what;
    }
}
