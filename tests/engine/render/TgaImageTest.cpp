/*
 * Builds small TGA files in memory, reads them into a DecodedImage and compares the texels, then
 * writes an image out and reads it back. The caller tells the reader which way up the rows are,
 * and the tests cover both orders. Files with a wrong type, depth, size or length must be refused
 * before a texture is made. A failing device must leave the image without a texture or a size.
 */
#include <gtest/gtest.h>

#include "engine/core/Logger.h"
#include "engine/core/Stream_Base.h"
#include "engine/render/DecodedImage.h"
#include "engine/render/TgaImage.h"
#include "tests/engine/render/ImageTestSupport.h"
#include "tests/support/ImageEncoders.h"

using namespace KavellEngine;
using namespace KavellTest;

namespace {

// B, G, R, A texels of a 3 x 2 image in file order.
const std::vector<uint8_t> kTexels = {
    0x01, 0x02, 0x03, 0x04, 0x11, 0x12, 0x13, 0x14, 0x21, 0x22, 0x23, 0x24,
    0x31, 0x32, 0x33, 0x34, 0x41, 0x42, 0x43, 0x44, 0x51, 0x52, 0x53, 0x54,
};

} // namespace

// The descriptors differ in bit 0x20, which in TGA marks the top row as first; the result is the
// same because only the TgaRows argument counts. The image ID of 5 bytes has to be skipped to
// reach the texels. The bytes 01 02 03 04 come out as 0x04030201, with alpha in the top byte.
TEST(TgaImage, SourceFilesPutTheirFirstRowOnTopWhateverTheDescriptorSays)
{
    for (const uint8_t descriptor : {uint8_t(8), uint8_t(0x28)}) {
        const std::string file = BuildTga(3, 2, 32, 5, kTexels, descriptor);
        DecodedImage image;
        ASSERT_TRUE(ReadTgaImage(Bytes(file), file.size(), TgaRows::FirstOnTop, image));
        EXPECT_EQ(image.GetWidth(), 3u);
        EXPECT_EQ(image.GetHeight(), 2u);
        // The texture is padded from 3 to 4 texels wide; the height of 2 needs no padding.
        EXPECT_EQ(image.GetTextureWidth(), 4u);
        EXPECT_EQ(image.GetTextureHeight(), 2u);
        EXPECT_EQ(ImageTexels(image), (std::vector<uint32_t>{0x04030201, 0x14131211, 0x24232221, 0x34333231, 0x44434241, 0x54535251}));
    }
}

TEST(TgaImage, CacheFilesPutTheirFirstRowAtTheBottom)
{
    const std::string file = BuildTga(3, 2, 32, 0, kTexels);
    DecodedImage image;
    ASSERT_TRUE(ReadTgaImage(Bytes(file), file.size(), TgaRows::FirstAtBottom, image));
    // The texels are listed from the top row down, so the file's second row comes first.
    EXPECT_EQ(ImageTexels(image), (std::vector<uint32_t>{0x34333231, 0x44434241, 0x54535251, 0x04030201, 0x14131211, 0x24232221}));
}

TEST(TgaImage, RefusesFilesItCannotReadWholeWithoutMakingATexture)
{
    // The good file has 18 header bytes, 4 of image ID and 24 of texels. A cut at 17 is thus one
    // byte short of a header, and a cut at 30 leaves 12 of the 200 ID bytes. The 24-bit and 4097
    // cases carry all their texels, so length is not what refuses them.
    const std::string good = BuildTga(3, 2, 32, 4, kTexels);
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"empty", std::string()},
        {"short header", good.substr(0, 17)},
        {"texels cut by one byte", good.substr(0, good.size() - 1)},
        {"image ID longer than the file", BuildTga(0, 0, 32, 200, {}).substr(0, 30)},
        {"24-bit", BuildTga(3, 2, 24, 0, std::vector<uint8_t>(18))},
        {"4097 wide", BuildTga(4097, 1, 32, 0, std::vector<uint8_t>(4097 * 4))},
        {"4097 high", BuildTga(1, 4097, 32, 0, std::vector<uint8_t>(4097 * 4))},
    };
    for (const auto& c : cases) {
        for (const TgaRows rows : {TgaRows::FirstOnTop, TgaRows::FirstAtBottom}) {
            DecodedImage image;
            EXPECT_FALSE(ReadTgaImage(Bytes(c.file), c.file.size(), rows, image)) << c.what;
            EXPECT_FALSE(image.HasTexture()) << c.what;
        }
    }
    // 4096 is the widest accepted, one below the refused 4097.
    DecodedImage widest;
    const std::string widestFile = BuildTga(4096, 1, 32, 0, std::vector<uint8_t>(4096 * 4, 7));
    EXPECT_TRUE(ReadTgaImage(Bytes(widestFile), widestFile.size(), TgaRows::FirstOnTop, widest));
}

// A run-length file long enough for its texels would otherwise be copied as plain texels.
TEST(TgaImage, RefusesImageTypesItDoesNotReadWithALogLine)
{
    Logger logger;
    const std::string plain = BuildTga(3, 2, 32, 0, kTexels);
    // Byte 1 of the header is the colour map type and byte 2 the image type. Each case changes one
    // byte of a file that otherwise reads well, where the type is 2 and the colour map type 0.
    auto withHeaderByte = [&](size_t offset, char value) {
        std::string file = plain;
        file[offset] = value;
        return file;
    };
    const struct {
        const char* what;
        std::string file;
        const char* logged;
    } cases[] = {
        {"run-length true colour", withHeaderByte(2, 10), "type 10 with colour map type 0 refused"},
        {"run-length grey", withHeaderByte(2, 11), "type 11 with colour map type 0 refused"},
        {"colour-mapped", withHeaderByte(2, 1), "type 1 with colour map type 0 refused"},
        {"grey", withHeaderByte(2, 3), "type 3 with colour map type 0 refused"},
        {"true colour with a colour map", withHeaderByte(1, 1), "type 2 with colour map type 1 refused"},
    };
    for (const auto& c : cases) {
        DecodedImage image;
        EXPECT_FALSE(ReadTgaImage(Bytes(c.file), c.file.size(), TgaRows::FirstOnTop, image)) << c.what;
        EXPECT_FALSE(image.HasTexture()) << c.what;
        EXPECT_NE(logger.GetLastLine().ToUtf8().find(c.logged), std::string::npos) << logger.GetLastLine().ToUtf8();
    }
}

TEST(TgaImage, WritesTheImageWithoutTheTexturePaddingBottomRowFirst)
{
    const std::string source = BuildTga(3, 2, 32, 0, kTexels);
    DecodedImage image;
    ASSERT_TRUE(ReadTgaImage(Bytes(source), source.size(), TgaRows::FirstOnTop, image));

    Stream_Base out;
    ASSERT_TRUE(WriteTgaImage(image, out));
    const std::string written(reinterpret_cast<const char*>(out.GetData()), out.GetSize());
    // The length is given because the header contains zero bytes, which would end the string
    // early. It holds type 2, width 3, height 2, 32 bits a texel and descriptor 8.
    const std::string header("\0\0\2\0\0\0\0\0\0\0\0\0\3\0\2\0\x20\x08", 18);
    EXPECT_EQ(written.substr(0, 18), header);
    // A row is 3 texels of 4 bytes, so the second row starts at byte 12.
    const std::vector<uint8_t> bottomFirst(kTexels.begin() + 12, kTexels.end());
    std::vector<uint8_t> expected = bottomFirst;
    expected.insert(expected.end(), kTexels.begin(), kTexels.begin() + 12);
    EXPECT_EQ(written.substr(18), std::string(expected.begin(), expected.end()));

    // Reading with the first row at the bottom undoes the order in which the writer stores the
    // rows.
    DecodedImage again;
    ASSERT_TRUE(ReadTgaImage(out.GetData(), out.GetSize(), TgaRows::FirstAtBottom, again));
    EXPECT_EQ(ImageTexels(again), ImageTexels(image));

    DecodedImage empty;
    Stream_Base none;
    EXPECT_FALSE(WriteTgaImage(empty, none));
    EXPECT_EQ(none.GetSize(), 0u);
}

TEST(TgaImage, ADeviceThatFailsLeavesNoTextureAndNoSize)
{
    const std::string file = BuildTga(3, 2, 32, 0, kTexels);
    // The device fails either at creating the texture or after it, and in the second case the
    // reader has to let go of the texture it already had.
    for (const bool creates : {false, true}) {
        FailingTexture texture(creates);
        EXPECT_FALSE(ReadTgaImage(Bytes(file), file.size(), TgaRows::FirstOnTop, texture));
        EXPECT_FALSE(texture.HasTexture());
        EXPECT_EQ(texture.sizesSet, 0);
    }
}
