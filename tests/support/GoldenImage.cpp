/*
 * Loads PNG files whole into memory and decodes them with the engine's decoder, so that tests can
 * hold rendered frames against known pictures. Sample images supply colours for the pixel checks,
 * and golden images are compared texel by texel with a frame. Both go through the same file
 * reader, which reports no errors itself, so a bad file shows up in the decode result.
 */
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/render/PngDecoder.h"
#include "tests/support/ColourChecks.h"
#include "tests/support/ImageEncoders.h"

namespace KavellTest {

namespace {

std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened gives an empty string here.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

SampleImage::SampleImage(const std::string& file)
{
    const std::string bytes = ReadFile(std::string(KAVELL_SAMPLE_DATA) + "/" + file);
    m_Decoded = KavellEngine::DecodePngImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), m_Image);
    // A constructor cannot use the ASSERT macros, which return a value-less result, so the failure
    // is recorded and At answers 0 from then on.
    EXPECT_TRUE(m_Decoded) << file;
}

void CheckPixels(const GameDriver::Frame& frame, const std::vector<PixelCheck>& checks)
{
    for (const PixelCheck& check : checks) {
        const uint32_t actual = frame.At(check.x, check.y);
        EXPECT_TRUE(NearColour(actual, check.expected)) << check.what << " at " << check.x << ", " << check.y << std::hex
                                                        << ": " << actual << " expected " << check.expected;
    }
}

void MatchGolden(const GameDriver::Frame& frame, const std::string& name)
{
    const std::string path = std::string(KAVELL_TEST_FIXTURES) + "/game/" + name;
    if (std::getenv("KAVELL_WRITE_GOLDEN")) {
        std::vector<uint8_t> rows;
        for (uint32_t pixel : frame.pixels) {
            // Alpha is dropped: 0xFF102030 is stored as the bytes 10 20 30.
            rows.insert(rows.end(), {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)});
        }
        std::ofstream(path, std::ios::binary) << EncodePng(uint32_t(frame.width), uint32_t(frame.height),
                                                           PNG_COLOR_TYPE_RGB, 8, rows);
        // Returns from this function, so the comparison below does not run.
        GTEST_SKIP() << "wrote " << path;
    }
    const std::string golden = ReadFile(path);
    KavellEngine::DecodedImage expected;
    ASSERT_TRUE(KavellEngine::DecodePngImage(reinterpret_cast<const uint8_t*>(golden.data()), golden.size(), expected))
        << path;
    // The loops below are bounded by the frame but also index the golden image, so the sizes must
    // agree first.
    ASSERT_EQ(expected.GetWidth(), uint32_t(frame.width));
    ASSERT_EQ(expected.GetHeight(), uint32_t(frame.height));
    int differing = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const uint32_t want = Rgb(expected.GetTexel(uint32_t(x), uint32_t(y)));
            // The count rises only on a mismatch. With 8 wrong pixels, five are printed and the
            // final check reports 8.
            if (want != frame.At(x, y) && differing++ < 5) {
                ADD_FAILURE() << name << " pixel " << x << ", " << y << std::hex << ": " << frame.At(x, y) << " golden "
                              << want;
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

} // namespace KavellTest
