/*
 * Checks the JPEG decoder against libjpeg itself: a reference decode of the same file must give
 * identical texels, because a lossy format cannot return the original samples exactly. The
 * reference is in turn held against the encoded samples with a small tolerance. Other tests feed
 * it grey and CMYK images, patched frame sizes and truncated files, in baseline and progressive
 * form where that matters, and expect failure with no texture left.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include <jpeglib.h>

#include <cstdlib>

#include "engine/render/DecodedImage.h"
#include "engine/render/JpegDecoder.h"
#include "tests/engine/render/ImageTestSupport.h"
#include "tests/support/ImageEncoders.h"

using namespace KavellEngine;
using namespace KavellTest;

namespace {

// The file as libjpeg decodes it with its own memory source: R, G, B per pixel.
std::vector<uint8_t> ReferenceDecode(const std::string& file)
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before jpeg_create_decompress, which already reports
    // through it. The standard one ends the process on a fatal error, so this function is only for
    // files known to be good.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, Bytes(file), file.size());
    jpeg_read_header(&info, TRUE);
    // Must stand between reading the header, which sets the default output colour space, and
    // starting the decompression, which uses it.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    std::vector<uint8_t> pixels(static_cast<size_t>(info.output_width) * info.output_height * 3);
    // jpeg_read_scanlines advances output_scanline itself, so the row pointer is worked out anew
    // each time.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + static_cast<size_t>(info.output_scanline) * info.output_width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return pixels;
}

// Offset of the first frame header (SOF0 or SOF2) of a file written by libjpeg.
size_t FrameHeader(const std::string& file)
{
    // Begins after the two-byte start marker and looks at every byte pair without following
    // segment lengths. This relies on no earlier table containing the same pair.
    for (size_t i = 2; i + 1 < file.size(); ++i) {
        if (static_cast<uint8_t>(file[i]) == 0xFF && (static_cast<uint8_t>(file[i + 1]) == 0xC0 || static_cast<uint8_t>(file[i + 1]) == 0xC2)) {
            return i;
        }
    }
    return std::string::npos;
}

std::string WithFrameSize(std::string file, uint32_t width, uint32_t height)
{
    // After the marker (2 bytes), the segment length (2) and the precision (1) come height and
    // then width, each big-endian: 4097 is written as 0x10, 0x01. The file must contain a frame
    // header. It is a copy, so the caller's file stays as it was.
    const size_t sof = FrameHeader(file);
    file[sof + 5] = static_cast<char>(height >> 8);
    file[sof + 6] = static_cast<char>(height);
    file[sof + 7] = static_cast<char>(width >> 8);
    file[sof + 8] = static_cast<char>(width);
    return file;
}

} // namespace

TEST(JpegDecoder, ColourImagesDecodeOpaqueAsLibjpegDecodesThem)
{
    for (const bool progressive : {false, true}) {
        // Smooth, so that what the encoder throws away is little.
        std::vector<uint8_t> samples;
        for (uint32_t y = 0; y < 21; ++y) {
            for (uint32_t x = 0; x < 37; ++x) {
                // The largest values are 36 * 6 = 216 and 20 * 12 = 240, so neither gradient wraps
                // around and makes a hard edge.
                samples.insert(samples.end(), {static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 12), 128});
            }
        }
        const std::string file = EncodeJpeg(37, 21, JpegKind::Colour, samples, 95, progressive);
        ASSERT_FALSE(file.empty());
        DecodedImage image;
        ASSERT_TRUE(DecodeJpegData(Bytes(file), file.size(), image)) << progressive;
        EXPECT_EQ(image.GetWidth(), 37u);
        EXPECT_EQ(image.GetHeight(), 21u);
        EXPECT_EQ(image.GetTextureWidth(), 64u);
        EXPECT_EQ(image.GetTextureHeight(), 32u);
        EXPECT_EQ(ImageTexels(image), ExpectedTexels(ReferenceDecode(file), 3)) << progressive;

        // And close to what was encoded, so the reference itself is the right picture.
        const std::vector<uint32_t> texels = ImageTexels(image);
        int worst = 0;
        for (size_t i = 0; i < texels.size(); ++i) {
            for (int c = 0; c < 3; ++c) {
                // Shifts of 16, 8 and 0 pick red, green and blue, in the order of the samples.
                const int decoded = (texels[i] >> (16 - 8 * c)) & 0xFF;
                worst = std::max(worst, std::abs(decoded - samples[i * 3 + c]));
            }
        }
        EXPECT_LE(worst, 12) << progressive;
    }
}

TEST(JpegDecoder, GreyAndCmykImagesAreRefused)
{
    for (const auto& [kind, channels] : {std::pair{JpegKind::Grey, 1u}, std::pair{JpegKind::Cmyk, 4u}}) {
        const std::string file = EncodeJpeg(16, 8, kind, PatternSamples(16, 8, channels));
        ASSERT_FALSE(file.empty());
        DecodedImage image;
        EXPECT_FALSE(DecodeJpegData(Bytes(file), file.size(), image)) << channels;
        EXPECT_FALSE(image.HasTexture());
    }
}

TEST(JpegDecoder, DamagedShortAndOversizedFilesFailWithoutATexture)
{
    for (const bool progressive : {false, true}) {
        const std::string good = EncodeJpeg(48, 40, JpegKind::Colour, PatternSamples(48, 40, 3), 90, progressive);
        // Only the claimed size changes in the patched cases; the compressed data stays that of 48
        // x 40. 65000 still fits the 16-bit field, and such an image would need about 17 GB at 4
        // bytes a texel.
        std::vector<std::pair<std::string, std::string>> cases = {
            {"empty", std::string()},
            {"not a JPEG", std::string("GIF89a") + good.substr(6)},
            {"4097 wide", WithFrameSize(good, 4097, 40)},
            {"65000 x 65000", WithFrameSize(good, 65000, 65000)},
            {"no width", WithFrameSize(good, 0, 40)},
        };
        // Stops short of the length that lacks only the two-byte end marker, so each cut also
        // loses something before it. libjpeg merely warns about data that ends early, so the
        // decoder has to turn that into a failure.
        for (size_t length = 1; length < good.size() - 2; length += good.size() / 19) {
            cases.emplace_back("cut at " + std::to_string(length), good.substr(0, length));
        }
        for (const auto& [what, file] : cases) {
            DecodedImage image;
            EXPECT_FALSE(DecodeJpegData(Bytes(file), file.size(), image)) << what << (progressive ? " progressive" : "");
            EXPECT_FALSE(image.HasTexture()) << what;
        }
    }
}
