/*
 * Tests the path from an image name to a texture: which source file and decoder a name leads to,
 * how a mask becomes alpha, and when the result is cached as a TGA file. DecodeImageFile covers
 * the choice of decoder alone, while LoadTexture adds the mask and the cache around it. The
 * fixture sends the input, the user's folders and the cache into one temporary folder, so a test
 * can plant source or cache files, load by name, and then look at both the texels and the disk.
 * Pictures of the same base name differ in colour or size, which shows the file that was used.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>

#include "engine/core/AppInfo.h"
#include "engine/core/FSLooseFiles.h"
#include "engine/core/FileManager.h"
#include "engine/core/SaveStore.h"
#include "engine/core/TextConvert.h"
#include "engine/render/DecodedImage.h"
#include "engine/render/DecodedImageCache.h"
#include "engine/render/ImageDecoder.h"
#include "platform/system/TestSystem.h"
#include "tests/engine/render/ImageTestSupport.h"
#include "tests/support/ImageEncoders.h"
#include "tests/support/TempFolder.h"

using namespace KavellEngine;
using namespace KavellTest;
namespace fs = std::filesystem;

namespace {

// Repeats one pixel over the whole picture, with as many channels as the pixel has values: 4 by 4
// with three values gives 48 samples.
std::vector<uint8_t> Flat(uint32_t width, uint32_t height, std::vector<uint8_t> pixel)
{
    std::vector<uint8_t> samples;
    for (uint32_t i = 0; i < width * height; ++i) samples.insert(samples.end(), pixel.begin(), pixel.end());
    return samples;
}

// Image files in a loose "input" folder, the user's folders in the same temporary folder.
class ImageFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_System->environment["HOME"] = temp.Slash() + "home";
        m_System->environment["XDG_DATA_HOME"] = temp.Slash() + "data";
        m_System->environment["XDG_STATE_HOME"] = temp.Slash() + "state";
        // The application name outlives the test and is part of the cache path, so the old one is
        // kept for TearDown to put back.
        m_PreviousName = GetApplicationName();
        SetApplicationName(String(u"Petalwick"));
        fs::create_directories(temp.Path() / "input");
        ASSERT_TRUE(files.AddSource(std::make_unique<FSLooseFiles>(Utf8ToWide(temp.Slash() + "input\\"), String(u"System"))));
    }
    void TearDown() override { SetApplicationName(m_PreviousName); }

    void Put(const std::string& name, const std::string& bytes) const { temp.Write("input/" + name, bytes); }
    // Has to follow the state folder and application name chosen in SetUp, with the version text
    // as the last folder.
    fs::path CacheFolder() const { return temp.Path() / "state/Kavell Games/Petalwick/cache" / GetVersionText().ToUtf8(); }
    // ReadBack is given a path relative to the temporary folder, so the full cache path is
    // shortened first.
    std::string CacheFile(const std::string& name) const { return temp.ReadBack(fs::relative(CacheFolder() / name, temp.Path()).string()); }
    bool HasCacheFile(const std::string& name) const { return fs::exists(CacheFolder() / name); }

    // Members are destroyed in reverse order, so the store and the file manager go before the
    // temporary folder and the test system.
    Platform::ScopedTestSystem m_System;
    TempFolder temp;
    FileManager files;
    SaveStore store{String(u"Kavell Test Title")};

private:
    String m_PreviousName;
};

} // namespace

TEST_F(ImageFiles, CachePathsFollowTheVersionAndRefuseNamesThatLeaveTheCache)
{
    // Only the last extension is replaced, so "Hall.Final" survives; a name without one gets
    // ".tga" added.
    EXPECT_EQ(GetImageCachePath(String(u"Images\\Hall.Final.jpg")), String(u"cache\\") + GetVersionText() + u"\\Images\\Hall.Final.tga");
    EXPECT_EQ(GetImageCachePath(String(u"noextension")), String(u"cache\\") + GetVersionText() + u"\\noextension.tga");
    // An empty path is the refusal. "a/../x.jpg" would end up inside the cache again, but a step
    // to the parent folder is enough to refuse it.
    for (const char16_t* name : {u"..\\x.jpg", u"a\\..\\..\\x.jpg", u"a/../x.jpg", u"\\x.jpg", u"/x.jpg", u"C:x.jpg", u""}) {
        EXPECT_TRUE(GetImageCachePath(String(name)).IsEmpty()) << String(name).ToUtf8();
    }
}

TEST_F(ImageFiles, TheNamePicksTheDecoder)
{
    Put("intro.jp2", EncodeJp2(4, 4, 3, Widened(Flat(4, 4, {200, 10, 10})), Jp2Container::Jp2));
    Put("intro.jpg", EncodeJpeg(4, 4, JpegKind::Colour, Flat(4, 4, {10, 10, 200})));
    Put("logo.png", EncodePng(4, 4, PNG_COLOR_TYPE_RGB_ALPHA, 8, Flat(4, 4, {1, 2, 3, 4})));
    Put("icon.png", EncodePng(2, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, Flat(2, 2, {9, 8, 7, 6})));
    Put("plain.tga", BuildTga(2, 1, 32, 0, {1, 2, 3, 4, 5, 6, 7, 8}));
    Put("broken.tga", BuildTga(2, 1, 24, 0, {1, 2, 3, 4, 5, 6}));
    Put("broken.jpg", EncodeJpeg(8, 8, JpegKind::Colour, Flat(8, 8, {128, 128, 128})));
    Put("maskonly.bmp", BuildBmp(4, 4, 8, std::vector<uint8_t>(16, 1)));

    DecodedImage intro;
    // Both intro files exist, one red and one blue. The red texel shows that the JPEG 2000 file is
    // preferred even when the name asks for a JPEG.
    ASSERT_TRUE(DecodeImageFile(String(u"intro.JPG"), intro));
    EXPECT_EQ(intro.GetTexel(1, 1), Argb(200, 10, 10));

    DecodedImage icon;
    ASSERT_TRUE(DecodeImageFile(String(u"icon.png"), icon));
    EXPECT_EQ(icon.GetTexel(1, 1), Argb(9, 8, 7, 6));

    DecodedImage plain;
    ASSERT_TRUE(DecodeImageFile(String(u"plain.tga"), plain));
    // The second pixel is stored as 5, 6, 7, 8 in the order blue, green, red, alpha, which reads
    // as 0x08070605 with alpha on top.
    EXPECT_EQ(plain.GetTexel(1, 0), 0x08070605u);

    // A failed TGA falls back to the JPEG of the same base name.
    DecodedImage broken;
    ASSERT_TRUE(DecodeImageFile(String(u"broken.tga"), broken));
    // The TGA is 2 pixels wide and the JPEG 8, so the width tells which one was decoded.
    EXPECT_EQ(broken.GetWidth(), 8u);

    // The extension tests are case-sensitive: "logo.PNG" takes the JPEG route.
    DecodedImage logo;
    // logo.png exists, but there is no logo.jpg yet, so the JPEG route finds nothing. Once a 16
    // pixel wide JPEG is added, the same name loads.
    EXPECT_FALSE(DecodeImageFile(String(u"logo.PNG"), logo));
    Put("logo.jpg", EncodeJpeg(16, 16, JpegKind::Colour, Flat(16, 16, {0, 255, 0})));
    ASSERT_TRUE(DecodeImageFile(String(u"logo.PNG"), logo));
    EXPECT_EQ(logo.GetWidth(), 16u);

    DecodedImage maskOnly;
    // A mask without its picture is not an image.
    EXPECT_FALSE(DecodeImageFile(String(u"maskonly.jpg"), maskOnly));
    DecodedImage missing;
    EXPECT_FALSE(DecodeImageFile(String(u"missing.png"), missing));
    EXPECT_FALSE(missing.HasTexture());
}

TEST_F(ImageFiles, AMaskBesideAJpegGivesItsAlphaAndABadMaskLeavesItOpaqueAndUncached)
{
    Put("shape.jpg", EncodeJpeg(8, 2, JpegKind::Colour, Flat(8, 2, {90, 90, 90})));
    std::vector<uint8_t> stored(16);
    // Each mask pixel gets its own value, index times 16, so a flipped or shifted row would show
    // up in the alpha.
    for (uint32_t i = 0; i < 16; ++i) stored[i] = static_cast<uint8_t>(i * 16);
    Put("shape.bmp", BuildBmp(8, 2, 8, stored));
    Put("solid.jpg", EncodeJpeg(8, 2, JpegKind::Colour, Flat(8, 2, {90, 90, 90})));
    Put("solid.bmp", BuildBmp(8, 2, 24, std::vector<uint8_t>(8 * 2 * 3, 0x80)));

    DecodedImage shape;
    ASSERT_TRUE(LoadTexture(String(u"shape.jpg"), true, shape));
    // The rows of the mask are stored bottom first. The top left texel is therefore stored pixel
    // 8, giving 128, and the bottom right one is stored pixel 7, giving 112.
    EXPECT_EQ(shape.GetTexel(0, 0) >> 24, 8u * 16);
    EXPECT_EQ(shape.GetTexel(7, 1) >> 24, 7u * 16);
    EXPECT_TRUE(HasCacheFile("shape.tga"));

    DecodedImage solid;
    // The return value is false, yet the texture is filled and usable: a caller must check
    // HasTexture before treating this as no image. The 24-bit mask is refused, so alpha stays at
    // 0xFF.
    EXPECT_FALSE(LoadTexture(String(u"solid.jpg"), true, solid));
    ASSERT_TRUE(solid.HasTexture());
    EXPECT_EQ(solid.GetWidth(), 8u);
    EXPECT_EQ(solid.GetTexel(3, 1) >> 24, 0xFFu);
    EXPECT_FALSE(HasCacheFile("solid.tga"));
}

TEST_F(ImageFiles, ALargeJpeg2000ImageIsCachedAsATgaAndReadBackFromIt)
{
    const std::vector<uint8_t> samples = PatternSamples(1000, 600, 4);
    Put("Backgrounds/Hall.jp2", EncodeJp2(1000, 600, 4, Widened(samples), Jp2Container::Jp2));

    DecodedImage hall;
    ASSERT_TRUE(LoadTexture(String(u"Backgrounds\\Hall.jpg"), true, hall));
    EXPECT_EQ(hall.GetWidth(), 1000u);
    EXPECT_EQ(hall.GetHeight(), 600u);
    // Each side grows to the next power of two, 1000 and 600 both to 1024, while the image size
    // stays as it was.
    EXPECT_EQ(hall.GetTextureWidth(), 1024u);
    EXPECT_EQ(hall.GetTextureHeight(), 1024u);
    const std::vector<uint32_t> texels = ImageTexels(hall);
    ASSERT_EQ(texels, ExpectedTexels(samples, 4));

    const std::string cache = CacheFile("Backgrounds/Hall.tga");
    ASSERT_EQ(cache.size(), 18u + 1000u * 600u * 4u);
    // The header holds type 2 for uncompressed colour, the width 0x03E8 = 1000, the height 0x0258
    // = 600, 32 bits per pixel and 8 alpha bits. The length 18 is passed because the text contains
    // zero bytes that would otherwise end it.
    EXPECT_EQ(cache.substr(0, 18), std::string("\0\0\2\0\0\0\0\0\0\0\0\0\xE8\x03\x58\x02\x20\x08", 18));
    // The first stored row is the bottom row of the image.
    const uint32_t bottomLeft = texels[599 * 1000];
    EXPECT_EQ(cache.substr(18, 4), std::string({static_cast<char>(bottomLeft), static_cast<char>(bottomLeft >> 8),
                                                static_cast<char>(bottomLeft >> 16), static_cast<char>(bottomLeft >> 24)}));

    // Without its source the image still loads, from the cache.
    fs::remove(temp.Path() / "input/Backgrounds/Hall.jp2");
    DecodedImage again;
    ASSERT_TRUE(LoadTexture(String(u"Backgrounds\\Hall.jpg"), true, again));
    EXPECT_EQ(again.GetTextureWidth(), 1024u);
    EXPECT_EQ(ImageTexels(again), texels);
    DecodedImage uncached;
    // Without the cache the same name fails, which confirms that the load above did not find
    // another source.
    EXPECT_FALSE(LoadTexture(String(u"Backgrounds\\Hall.jpg"), false, uncached));
}

TEST_F(ImageFiles, TheCacheIsWrittenOnlyWithRoomOnTheDiskAndOnlyWhenAsked)
{
    Put("room.jp2", EncodeJp2(4, 4, 3, Widened(PatternSamples(4, 4, 3)), Jp2Container::Jp2));
    // The limit is 500 * 1024 * 1024 = 524288000 free bytes, and exactly that much is enough.
    // Unknown free space does not stop the write, while a caller that declines the cache gets no
    // file however much room there is.
    const struct {
        std::optional<uint64_t> freeBytes;
        bool useCache;
        bool written;
    } cases[] = {
        {524287999, true, false},
        {524288000, true, true},
        {std::nullopt, true, true},
        {uint64_t(1) << 40, false, false},
    };
    for (const auto& c : cases) {
        // Each case starts with an empty cache, or a file from the case before would be taken for
        // a new one.
        fs::remove_all(CacheFolder());
        m_System->freeDiskSpace = c.freeBytes;
        DecodedImage image;
        ASSERT_TRUE(LoadTexture(String(u"room.jpg"), c.useCache, image));
        EXPECT_EQ(HasCacheFile("room.tga"), c.written) << (c.freeBytes ? *c.freeBytes : 0) << " " << c.useCache;
    }
}

TEST_F(ImageFiles, AnUnreadableCacheFileIsDecodedAgainAndReplaced)
{
    const std::vector<uint8_t> samples = PatternSamples(6, 5, 3);
    Put("stale.jp2", EncodeJp2(6, 5, 3, Widened(samples), Jp2Container::Codestream));
    // The stale files hold a flat 0x33 pattern that differs from the source, so texels taken from
    // them would be noticed.
    const std::string good = BuildTga(6, 5, 32, 0, std::vector<uint8_t>(6 * 5 * 4, 0x33));
    const struct {
        const char* what;
        std::string cache;
    } cases[] = {
        {"24-bit", BuildTga(6, 5, 24, 0, std::vector<uint8_t>(6 * 5 * 3, 0x33))},
        {"cut short", good.substr(0, good.size() - 4)},
        {"header only", good.substr(0, 18)},
    };
    for (const auto& c : cases) {
        fs::create_directories(CacheFolder());
        temp.Write(fs::relative(CacheFolder() / "stale.tga", temp.Path()).string(), c.cache);
        DecodedImage image;
        // The name ends in .png, yet the source is a bare JPEG 2000 codestream in a .jp2 file. The
        // new cache file has the full 32-bit size again, 18 + 6 * 5 * 4 = 138 bytes.
        ASSERT_TRUE(LoadTexture(String(u"stale.png"), true, image)) << c.what;
        EXPECT_EQ(ImageTexels(image), ExpectedTexels(samples, 3)) << c.what;
        EXPECT_EQ(CacheFile("stale.tga").size(), good.size()) << c.what;
    }
}

TEST_F(ImageFiles, AJpeg2000DecodeErrorFailsTheLoadAndCachesNothing)
{
    const std::string file = EncodeJp2(32, 32, 3, Widened(PatternSamples(32, 32, 3)), Jp2Container::Jp2);
    Put("cut.jp2", file.substr(0, file.size() * 2 / 3));
    // A good JPEG of the same name is present, but a damaged JPEG 2000 file fails the load and
    // does not fall back to it, unlike a failed TGA.
    Put("cut.jpg", EncodeJpeg(32, 32, JpegKind::Colour, PatternSamples(32, 32, 3)));
    DecodedImage image;
    EXPECT_FALSE(LoadTexture(String(u"cut.jpg"), true, image));
    EXPECT_FALSE(image.HasTexture());
    EXPECT_FALSE(HasCacheFile("cut.tga"));
}

TEST_F(ImageFiles, ANameThatWouldLeaveTheCacheLoadsButWritesNoCacheFile)
{
    // The folder must exist for the path through "sub" and back to resolve to up.jp2.
    fs::create_directories(temp.Path() / "input/sub");
    Put("up.jp2", EncodeJp2(4, 4, 3, Widened(PatternSamples(4, 4, 3)), Jp2Container::Jp2));
    DecodedImage image;
    ASSERT_TRUE(LoadTexture(String(u"sub\\..\\up.jpg"), true, image));
    EXPECT_EQ(image.GetWidth(), 4u);
    // The name contains a parent step, so it gets no cache path, and not even the cache folder is
    // created.
    EXPECT_FALSE(fs::exists(temp.Path() / "state/Kavell Games/Petalwick/cache"));
    EXPECT_FALSE(fs::exists(temp.Path() / "state/Kavell Games/Petalwick/up.tga"));
}
