#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Logger.h"
#include "engine/core/XmlCache.h"
#include "engine/render/TheoraVideo.h"
#include "tests/engine/scene/ImageSceneFixture.h"
#include "tests/support/OggEdit.h"
#include "tests/support/TheoraEncoder.h"

using namespace ImageSceneTesting;
using KavellTest::EncodeTheora;
using KavellTest::EncodeTheoraQuarters;
using KavellTest::FlatFrame;
using KavellTest::QuarterFrame;
using KavellTest::TheoraChroma;
using KavellTest::WithPacketEdited;

namespace {

// Grey frames of luma 16 + 100 convert to level 100 in each colour.
constexpr FlatFrame kGrey100{116, 128, 128};
constexpr FlatFrame kGrey50{66, 128, 128};
constexpr FlatFrame kGrey200{216, 128, 128};

bool Near(uint32_t pixel, uint32_t expected)
{
    for (int shift : {0, 8, 16, 24}) {
        if (std::abs(int(pixel >> shift & 0xFF) - int(expected >> shift & 0xFF)) > 2) {
            return false;
        }
    }
    return true;
}

// Videos under the loose "input" folder, played against a tick count in milliseconds.
class TheoraVideoTest : public ImageSceneTest {
protected:
    void SetUp() override
    {
        ImageSceneTest::SetUp();
        system->frequency = 1000;
        system->counter = 1000;
        temp.Write("input/grey.ogv", EncodeTheora(32, 32, 25, {kGrey100, kGrey50, kGrey200}));
        temp.Write("input/alpha.ogv", EncodeTheora(32, 32, 25, {kGrey200, kGrey200, kGrey200}));
        temp.Write("input/small.ogv", EncodeTheora(16, 16, 25, {kGrey200}));
        temp.Write("input/junk.ogv", std::string(20000, 'x'));
    }

    void At(uint32_t milliseconds) { system->counter = milliseconds; }
};

} // namespace

TEST_F(TheoraVideoTest, FramesDecodeAndArePacedByTheTickCount)
{
    aTheoraVideo video(String(u"grey.ogv"), nullptr, false);
    ASSERT_TRUE(video.Open(false));
    EXPECT_EQ(video.Width(), 32);
    ASSERT_TRUE(video.Update());
    EXPECT_TRUE(Near(video.GetFrameBuffer()[0], 0xFF646464)) << std::hex << video.GetFrameBuffer()[0];
    // 25 fps: 40 ms a frame; the first due tick lies past the clock on the frame grid.
    EXPECT_EQ(video.GetDueTick(), 1040u);
    At(1010);
    EXPECT_FALSE(video.Update());

    // After a stall one frame is decoded and the due tick lands on the next step after now.
    At(1170);
    ASSERT_TRUE(video.Update());
    EXPECT_EQ(video.GetDueTick(), 1200u);
    EXPECT_TRUE(Near(video.GetFrameBuffer()[0], 0xFF323232));
    EXPECT_EQ(video.GetFramesDelivered(), 2);

    // A due tick more than a second ahead is pulled back to now.
    At(100);
    EXPECT_FALSE(video.Update());
    EXPECT_EQ(video.GetDueTick(), 100u);
    EXPECT_TRUE(video.Update());
    EXPECT_TRUE(Near(video.GetFrameBuffer()[0], 0xFFC8C8C8));

    // Past the last frame: the last picture once more, then the video is closed.
    At(1000);
    EXPECT_TRUE(video.Update());
    EXPECT_FALSE(video.IsOpen());
    At(2000);
    EXPECT_FALSE(video.Update());
}

TEST_F(TheoraVideoTest, ALoopingVideoStartsAgainAfterItsLastFrame)
{
    aTheoraVideo video(String(u"grey.ogv"), nullptr, false);
    ASSERT_TRUE(video.Open(true));
    std::vector<bool> firstFrame;
    for (uint32_t tick = 1000; tick < 1000 + 40 * 5; tick += 40) {
        At(tick);
        ASSERT_TRUE(video.Update());
        firstFrame.push_back(Near(video.GetFrameBuffer()[0], 0xFF646464));
    }
    EXPECT_EQ(firstFrame, std::vector<bool>({true, false, false, true, false}));
    EXPECT_TRUE(video.IsOpen());
}

// Four quarters of one luma level and different chroma, with their colours worked out from the
// conversion tables: grey, a red shift (V 200), a blue shift (U 200) and a green (U = V = 90).
// Chroma must be read at the file's own resolution, or the right and lower quarters take the
// colours of the others.
TEST_F(TheoraVideoTest, ChromaIsReadAtTheResolutionOfTheFile)
{
    const QuarterFrame frame{{116, 128, 128}, {116, 128, 200}, {116, 200, 128}, {116, 90, 90}};
    const struct {
        const char* name;
        TheoraChroma chroma;
    } layouts[] = {{"420.ogv", TheoraChroma::Half420}, {"422.ogv", TheoraChroma::Half422}, {"444.ogv", TheoraChroma::Full444}};
    for (const auto& layout : layouts) {
        temp.Write(std::string("input/") + layout.name, EncodeTheoraQuarters(32, 32, 25, layout.chroma, {frame}));
        aTheoraVideo video(Utf8ToWide(layout.name), nullptr, false);
        ASSERT_TRUE(video.Open(false)) << layout.name;
        ASSERT_TRUE(video.Update()) << layout.name;
        const std::vector<uint32_t>& pixels = video.GetFrameBuffer();
        const struct {
            int x, y;
            uint32_t expected;
        } quarters[] = {{8, 8, 0xFF646464}, {24, 8, 0xFFE13264}, {8, 24, 0xFF644CE1}, {24, 24, 0xFF228C22}};
        for (const auto& q : quarters) {
            const uint32_t pixel = pixels[size_t(q.y * 32 + q.x)];
            EXPECT_TRUE(Near(pixel, q.expected)) << layout.name << " at " << q.x << "," << q.y << ": " << std::hex << pixel;
        }
    }
}

// Until a frame has decoded, the decoder has no picture to give: its planes are not read while
// the first frame is missing (an empty packet) or fails to decode (a header where a frame should
// be), and the picture stays as it was.
TEST_F(TheoraVideoTest, AFrameThatIsMissingOrFailsToDecodeShowsNothingNew)
{
    const std::string good = EncodeTheora(32, 32, 25, {kGrey100, kGrey200, kGrey50});
    for (const std::string& damage : {std::string(), std::string("\x81not a frame")}) {
        SCOPED_TRACE(damage.size());
        temp.Write("input/damaged.ogv", WithPacketEdited(good, 3, [&damage](std::string& frame) { frame = damage; }));
        aTheoraVideo video(String(u"damaged.ogv"), nullptr, false);
        At(1000);
        ASSERT_TRUE(video.Open(false));
        ASSERT_TRUE(video.Update());
        EXPECT_EQ(video.GetFrameBuffer()[0], 0u);
        // The next frame decodes and shows as it should.
        At(1050);
        ASSERT_TRUE(video.Update());
        EXPECT_TRUE(Near(video.GetFrameBuffer()[0], 0xFFC8C8C8)) << std::hex << video.GetFrameBuffer()[0];
        EXPECT_EQ(video.GetFramesDelivered(), 2);
    }
}

// The identification header names the frame size in macroblocks of 16 pixels: one that claims
// 65536 x 65536 pixels would have the decoder allocate gigabytes before the first frame. A video
// larger than a texture can hold is refused with a log line.
TEST_F(TheoraVideoTest, FramesLargerThanATextureAreRefused)
{
    Logger logger;
    const std::string good = EncodeTheora(32, 32, 25, {kGrey100});
    const struct {
        uint32_t macroblocks;
        bool opens;
    } sizes[] = {{2, true}, {256, true}, {257, false}, {4096, false}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.macroblocks);
        // Bytes 10 to 13 hold the frame's width and height in macroblocks, 14 to 19 the picture's.
        const auto claim = [&size](std::string& header) {
            const uint32_t blocks = size.macroblocks;
            const uint32_t pixels = blocks * 16;
            const char bytes[] = {char(blocks >> 8), char(blocks), char(blocks >> 8), char(blocks),
                                  char(pixels >> 16), char(pixels >> 8), char(pixels), char(pixels >> 16), char(pixels >> 8), char(pixels)};
            header.replace(10, sizeof bytes, bytes, sizeof bytes);
        };
        temp.Write("input/claimed.ogv", WithPacketEdited(good, 0, claim));
        aTheoraVideo video(String(u"claimed.ogv"), nullptr, false);
        EXPECT_EQ(video.Open(false), size.opens);
        if (!size.opens) {
            EXPECT_NE(logger.GetLastLine().ToUtf8().find("claimed.ogv refused: its frames of"), std::string::npos)
                << logger.GetLastLine().ToUtf8();
        }
    }
}

// The header names the frame rate as a fraction: a frame a day, or one in 136 years (whose period
// in milliseconds no 32-bit number holds), comes once a second, since a due tick further ahead
// would be pulled back to now and the frames would race.
TEST_F(TheoraVideoTest, FramesRarerThanOneASecondComeOnceASecond)
{
    const std::string good = EncodeTheora(32, 32, 25, {kGrey100, kGrey200, kGrey50});
    // Bytes 22 to 25 hold the rate's numerator, 26 to 29 its denominator: 1 / 86400 and 1 / 2^32-1.
    for (const std::string& rate : {std::string("\0\0\0\1\0\1\x51\x80", 8), std::string("\0\0\0\1\xFF\xFF\xFF\xFF", 8)}) {
        temp.Write("input/slow.ogv", WithPacketEdited(good, 0, [&rate](std::string& header) { header.replace(22, 8, rate); }));
        aTheoraVideo video(String(u"slow.ogv"), nullptr, false);
        At(1000);
        ASSERT_TRUE(video.Open(false));
        ASSERT_TRUE(video.Update());
        EXPECT_EQ(video.GetDueTick(), 2000u);
        At(1999);
        EXPECT_FALSE(video.Update());
        At(2000);
        EXPECT_TRUE(video.Update());
        EXPECT_EQ(video.GetDueTick(), 3000u);
    }
}

TEST_F(TheoraVideoTest, FilesThatAreNoVideoDoNotOpen)
{
    for (const char16_t* name : {u"missing.ogv", u"junk.ogv"}) {
        aTheoraVideo video{String(name), nullptr, false};
        EXPECT_FALSE(video.Open(false)) << String(name).ToUtf8();
        EXPECT_FALSE(video.IsOpen());
        EXPECT_FALSE(video.Update());
    }
    aTheoraAVideo mismatched(String(u"grey.ogv"), String(u"small.ogv"), nullptr);
    EXPECT_FALSE(mismatched.Open(false));
}

TEST_F(TheoraVideoTest, APairTakesItsAlphaFromTheSecondFile)
{
    PutPng("screen.png", 32, 32, Gradient(32, 32));
    Define("<Definition type='image' name='Screen' src='screen.png'/>");
    Instance_Image& image = Create(u"Screen");
    AttachVideoToInstance(image, String(u"grey.ogv"), String(u"alpha.ogv"));
    IImageSource* video = image.GetVideoSource();
    ASSERT_NE(video, nullptr);
    ASSERT_TRUE(video->Open(false));
    EXPECT_EQ(video->Width(), 32);
    ASSERT_TRUE(video->Update());
    uint32_t width = 0;
    uint32_t height = 0;
    std::unique_ptr<uint32_t[]> pixels = image.GetPixels(width, height);
    ASSERT_TRUE(pixels);
    EXPECT_TRUE(Near(pixels[0], 0xC8646464)) << std::hex << pixels[0];

    // A paused pair delivers nothing, and neither do its halves.
    image.SetVideoPaused(true);
    At(5000);
    EXPECT_FALSE(video->Update());
}

TEST_F(TheoraVideoTest, AnAlphaVideoAloneDrivesOnlyTheTransparency)
{
    PutPng("screen.png", 32, 32, std::vector<uint32_t>(32 * 32, 0xFF102030));
    Define("<Definition type='image' name='Screen' src='screen.png'/>");
    Instance_Image& image = Create(u"Screen");
    AttachVideoToInstance(image, String(), String(u"alpha.ogv"));
    ASSERT_TRUE(image.GetVideoSource()->Open(false));
    ASSERT_TRUE(image.GetVideoSource()->Update());
    uint32_t width = 0;
    uint32_t height = 0;
    std::unique_ptr<uint32_t[]> pixels = image.GetPixels(width, height);
    EXPECT_TRUE(Near(pixels[33], 0xC8102030)) << std::hex << pixels[33];
}

TEST_F(TheoraVideoTest, TheVideoNuggetAttachesAndStartsTheVideo)
{
    PutPng("screen.png", 32, 32, Gradient(32, 32));
    Define("<Definition type='image' name='Playing' src='screen.png'/>"
           "<Definition type='image' name='Waiting' src='screen.png'/>");
    XmlNode meta;
    ASSERT_TRUE(meta.Parse("<m><Definition name='Playing'><Nuggets><VideoNugget><FileName>grey.ogv</FileName>"
                           "<AutoPlay>true</AutoPlay><Loop>true</Loop></VideoNugget></Nuggets></Definition>"
                           "<Definition name='Waiting'><Nuggets><VideoNugget><FileName>grey.ogv</FileName>"
                           "<AutoPlay>True</AutoPlay></VideoNugget></Nuggets></Definition></m>",
                           false));
    XmlCache cache;
    ASSERT_TRUE(LoadDefinitionLibraries(library, cache, nullptr, &meta, false));
    Instance_Image& playing = Create(u"Playing", u"a");
    Instance_Image& waiting = Create(u"Waiting", u"b");
    ASSERT_NE(playing.GetVideoSource(), nullptr);
    EXPECT_TRUE(playing.GetVideoSource()->IsOpen());
    ASSERT_NE(waiting.GetVideoSource(), nullptr);
    EXPECT_FALSE(waiting.GetVideoSource()->IsOpen());

    // Drawing the image plays its video into the texture.
    renderHost->draw = [&playing] { playing.Draw(kIdentityMatrix3, 1.0f); };
    renderer->RenderFrame();
    uint32_t width = 0;
    uint32_t height = 0;
    EXPECT_TRUE(Near(playing.GetPixels(width, height)[0], 0xFF646464));
}
