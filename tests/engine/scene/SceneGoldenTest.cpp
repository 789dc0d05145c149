/*
 * Loads a movie from fixture XML and freshly made PNGs, advances it by fixed updates and reads the
 * back buffer into plain RGB frames. SetUp has an order to keep: images on disk, file sources,
 * definition libraries, renderer, and the scene last. Step moves the timeline and Draw takes a
 * picture of where it stands, so a frame number follows from the count of steps. On that base one
 * test compares pixels with known values and a stored image, one compares child poses with the
 * timeline's records, and one compares frames with each other.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/FSLooseFiles.h"
#include "engine/core/FileManager.h"
#include "engine/core/TextConvert.h"
#include "engine/core/XmlCache.h"
#include "engine/render/DecodedImage.h"
#include "engine/render/PngDecoder.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderManager.h"
#include "engine/render/ResourceManager.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/Definition_Movie.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/UserInterface.h"
#include "platform/device/Graphics.h"
#include "platform/window/TestWindowSystem.h"
#include "tests/platform/device/DeviceFixture.h"
#include "tests/support/DrawingRenderHost.h"
#include "tests/support/ColourChecks.h"
#include "tests/support/ImageEncoders.h"
#include "tests/support/TempFolder.h"

// The fixture scene of tests/fixtures/scene, built under a user interface and drawn by the render
// manager on the software device, checked against hand-computed pixels, a golden image and its
// own timeline.
//
// To make the golden image again after a deliberate change to drawing:
//     KAVELL_WRITE_GOLDEN=1 build/release/tests/kavell_tests --gtest_filter='SceneGoldenTest.*'
// It is written only when the hand-computed pixels pass, and the test then reports itself
// skipped, so a run that rewrote the image never passes as a comparison.

using namespace KavellEngine;
namespace Gfx = Platform::Gfx;

namespace {

// The window, the user interface and the copied back buffer share this size, so a scene coordinate
// is also a pixel coordinate, found at y * kWidth + x.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// These colours carry no alpha, to match the frames from Draw, which clears the top byte. The
// backdrop is not black, so it can be told from the clear colour.
constexpr uint32_t kBackdrop = 0x203040;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kYellow = 0xFFFF00;
constexpr uint32_t kCyan = 0x00FFFF;
constexpr uint32_t kMagenta = 0xFF00FF;

std::string FixtureFolder()
{
    return std::string(KAVELL_TEST_FIXTURES) + "/scene";
}

std::string GoldenPath()
{
    return FixtureFolder() + "/scene_golden.png";
}

// A file that cannot be opened gives an empty string and no error, so the caller has to notice it.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An opaque image, one colour per column range: the colours in order, each `run` columns wide.
std::string SolidPng(uint32_t width, uint32_t height, std::vector<uint32_t> colours, uint32_t run = 0)
{
    // Zero stands for one colour across the full width.
    if (run == 0) {
        run = width;
    }
    std::vector<uint8_t> rows;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // For the 32 wide sheet with a run of 16, columns 0 to 15 take the first colour and 16
            // to 31 the second. The list has to hold a colour for the last column too.
            const uint32_t rgb = colours[x / run];
            rows.insert(rows.end(), {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 0xFF});
        }
    }
    return KavellTest::EncodePng(width, height, PNG_COLOR_TYPE_RGB_ALPHA, 8, rows);
}

using Frame = std::vector<uint32_t>;


class SceneGoldenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before the first Put, as opening an output file does not create its folder.
        std::filesystem::create_directories(images.Path() / "images");
        Put("bg.png", SolidPng(8, 8, {kBackdrop}));
        Put("red.png", SolidPng(12, 10, {kRed}));
        Put("blue.png", SolidPng(16, 8, {kBlue}));
        Put("white.png", SolidPng(8, 8, {kWhite}));
        Put("green.png", SolidPng(8, 8, {kGreen}));
        Put("dot.png", SolidPng(4, 4, {kYellow}));
        Put("sheet.png", SolidPng(32, 16, {kMagenta, kCyan}, 16));
        // The XML comes from the fixture folder and the images from the temporary one. Both
        // sources have to be in place before libraries.xml is asked for.
        ASSERT_TRUE(files.AddSource(std::make_unique<FSLooseFiles>(Utf8ToWide(FixtureFolder() + "/"), String(u"scene"))));
        ASSERT_TRUE(files.AddSource(std::make_unique<FSLooseFiles>(Utf8ToWide(images.Path().string() + "/"), String(u"images"))));

        ASSERT_TRUE(ui.Initialize());
        ui.SetScreenSize(kWidth, kHeight);
        const XmlNode* libraries = cache.Get(String(u"libraries.xml"));
        ASSERT_NE(libraries, nullptr);
        ASSERT_TRUE(LoadDefinitionLibraries(*ui.GetDefinitionLibrary(), cache, libraries, nullptr, true));

        window = windows->CreateWindow({"scene", {kWidth, kHeight}, {0, 0}, Platform::WindowStyle::Framed});
        renderer = std::make_unique<RenderManager>(
            std::make_unique<KavellTest::DrawingRenderHost>(kWidth, kHeight, [this] { ui.Draw(); }));
        renderer->SetQuadBatchFactory([](RenderManager& owner) { return std::make_unique<QuadBatch>(owner); });
        // Opaque black differs from the backdrop, so a pixel that the scene fails to cover shows
        // up in the checks.
        renderer->SetClearColour(0xFF000000);
        ASSERT_TRUE(renderer->Initialize(*window, false));

        MakeScene();
    }

    void Put(const std::string& name, const std::string& bytes)
    {
        ASSERT_FALSE(bytes.empty()) << name;
        std::ofstream(images.Path() / "images" / name, std::ios::binary) << bytes;
    }

    void MakeScene()
    {
        // A result of another kind leaves scene null and the assert reports it. The pointer is
        // replaced on each call, which lets a test build a second scene after removing the first.
        scene = dynamic_cast<Instance_Movie*>(
            ui.GetRoot()->CreateChild(String(u"scene"), String(u"scene"), nullptr).GetAs<Instance_Base>());
        ASSERT_NE(scene, nullptr);
    }

    // One UpdateTree is one frame of the scene's timeline, so Step(30) on a new scene leads to
    // frame 30.
    void Step(int steps)
    {
        for (int i = 0; i < steps; ++i) {
            ui.UpdateTree();
        }
    }

    Frame Draw()
    {
        renderer->RenderFrame();
        Gfx::Device* device = renderer->GetDevice();
        Gfx::Ref<Gfx::Surface> back;
        EXPECT_EQ(device->GetBackBuffer(0, Gfx::BackBufferType::Mono, back.Receive()), Gfx::Result::Ok);
        // The pixels are read from a copy in system reach, made in the back buffer's own format so
        // that CopyRects copies like to like.
        Gfx::Ref<Gfx::Surface> copy;
        EXPECT_EQ(device->CreateImageSurface(kWidth, kHeight, back->GetFormat(), copy.Receive()), Gfx::Result::Ok);
        EXPECT_EQ(device->CopyRects(back.Get(), nullptr, 0, copy.Get(), nullptr), Gfx::Result::Ok);
        Gfx::LockedRect locked;
        EXPECT_EQ(copy->LockRect(locked, nullptr, Gfx::Lock::ReadOnly), Gfx::Result::Ok);
        Frame pixels(size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            // Rows are found through the pitch, which may be larger than kWidth * 4 bytes; the
            // result is packed without gaps. The top byte is masked off so that alpha plays no
            // part in later comparisons.
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(locked.bits) + size_t(locked.pitch) * y);
            for (int x = 0; x < kWidth; ++x) {
                pixels[size_t(y) * kWidth + x] = row[x] & 0x00FFFFFF;
            }
        }
        copy->UnlockRect();
        return pixels;
    }

    Instance_Base* Child(Instance_Movie& movie, const char16_t* name)
    {
        return movie.FindChildByPath(String(name)).GetAs<Instance_Base>();
    }

    // The order of these members matters because they are destroyed in reverse. The renderer goes
    // before the user interface that its draw callback uses and before its window, while the
    // graphics and the window system, declared first, go last.
    Platform::ScopedTestWindowSystem windows;
    Gfx::ScopedTestGraphics graphics;
    KavellTest::TempFolder images;
    FileManager files;
    XmlCache cache;
    ResourceManager resources;
    std::unique_ptr<Platform::Window> window;
    UserInterface ui{nullptr, nullptr};
    std::unique_ptr<RenderManager> renderer;
    Instance_Movie* scene = nullptr;
};

struct PixelCheck {
    int x, y;
    uint32_t expected;
    const char* what;
};

void CheckPixels(const Frame& frame, const std::vector<PixelCheck>& checks)
{
    // Goes through NearColour, so a small rounding difference passes here, whereas SameIn and the
    // golden comparison demand equal values. A failed point does not end the loop, so one run
    // reports them all.
    for (const PixelCheck& check : checks) {
        const uint32_t actual = frame[size_t(check.y) * kWidth + check.x];
        EXPECT_TRUE(KavellTest::NearColour(actual, check.expected)) << check.what << " at " << check.x << ", " << check.y << std::hex
                                                  << ": " << actual << " expected " << check.expected;
    }
}

// Whether two frames agree over the rectangle [left, right) x [top, bottom).
bool SameIn(const Frame& a, const Frame& b, int left, int top, int right, int bottom)
{
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (a[size_t(y) * kWidth + x] != b[size_t(y) * kWidth + x]) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

// Frame 0 as the timeline places it (the edges of every child where its pose puts them, the "bi"
// cell drawn from its half of the sheet at its offset in its frame) and frame 30, with the
// spinner turned, the fader at a quarter, the grower tripled and the nested movie on its frame
// 3. The golden image holds both, frame 0 above frame 30.
TEST_F(SceneGoldenTest, TwoFramesMatchTheGoldenImage)
{
    const Frame first = Draw();
    // Shapes are sampled on their outermost pixels and just beyond, so a shift by a single pixel
    // shows. The mover is 12 wide at x = 10: it covers 10 to 21, and 22 has to be bare.
    CheckPixels(first, {
        {0, 0, kBackdrop, "backdrop, scaled 20 x 15 from 8 x 8"},
        {159, 119, kBackdrop, "backdrop, far corner"},
        {10, 10, kRed, "mover, top left at (10, 10)"},
        {21, 19, kRed, "mover, bottom right of its 12 x 10"},
        {22, 10, kBackdrop, "right of the mover"},
        {10, 20, kBackdrop, "below the mover"},
        {32, 66, kBlue, "spinner unturned: (40, 70) less its registration point (8, 4)"},
        {47, 73, kBlue, "spinner, bottom right of its 16 x 8"},
        {48, 70, kBackdrop, "right of the spinner"},
        {40, 65, kBackdrop, "above the spinner"},
        {100, 10, kWhite, "fader, opaque, scaled 2"},
        {115, 25, kWhite, "fader, bottom right of its 16 x 16"},
        {116, 25, kBackdrop, "right of the fader"},
        {100, 40, kGreen, "grower at scale 1"},
        {107, 47, kGreen, "grower, bottom right of its 8 x 8"},
        {108, 47, kBackdrop, "right of the grower"},
        {120, 90, kYellow, "the nested movie's dot on its frame 0"},
        {123, 93, kYellow, "the dot's bottom right"},
        {126, 90, kBackdrop, "where the dot goes on frame 1"},
        {137, 12, kBackdrop, "the cell's frame left of its region"},
        {138, 12, kCyan, "the cell's region at (136, 10) + (2, 2)"},
        {153, 27, kCyan, "the region's bottom right"},
        {154, 27, kBackdrop, "right of the region"},
        {138, 28, kBackdrop, "below the region"},
    });

    Step(30);
    const Frame later = Draw();
    // Opacity 0.25 gives vertex alpha 63 (0.25 x 255, truncated).
    const uint32_t quarterWhite = KavellTest::BlendOver(kWhite, 63, kBackdrop);
    // The spinner's left end lies 8 pixels from its centre at (40, 70). Turned by 45 degrees it
    // moves to about (-5.66, -5.66) from there, so to pixel (34, 64). The nested movie has made 30
    // / 2 = 15 advances, and 15 modulo 4 is frame 3, which puts the dot 3 x 6 = 18 pixels to the
    // right.
    CheckPixels(later, {
        {10, 10, kBackdrop, "where the mover was"},
        {50, 10, kRed, "mover at (50, 10)"},
        {61, 19, kRed, "mover, bottom right"},
        {40, 70, kBlue, "spinner's centre stays"},
        {34, 64, kBlue, "spinner turned 45 degrees: its left end now reaches up to (34, 64)"},
        {47, 66, kBackdrop, "spinner turned: its old top right is bare"},
        {108, 18, quarterWhite, "fader at alpha 63"},
        {123, 63, kGreen, "grower at scale 3 reaches (123, 63)"},
        {124, 63, kBackdrop, "right of the grown grower"},
        {120, 90, kBackdrop, "the dot has left frame 0's place"},
        {138, 90, kYellow, "the dot on frame 3, 18 pixels right"},
        {138, 12, kCyan, "the cell stays"},
    });
    // Searched over the whole frame, since magenta fills the sheet's left half, which the cell
    // must not sample, and no other image has it.
    for (const Frame* frame : {&first, &later}) {
        EXPECT_EQ(std::count(frame->begin(), frame->end(), kMagenta), 0) << "the other half of the sheet showed";
    }
    // EXPECT failures let the test run on, so without this return a wrong picture could reach the
    // golden file.
    if (HasFailure()) {
        return;
    }

    // Both frames are row by row and equally wide, so appending one stacks it below the other: row
    // y of the later frame becomes row y + 120.
    Frame both = first;
    both.insert(both.end(), later.begin(), later.end());
    const int height = 2 * kHeight;
    if (std::getenv("KAVELL_WRITE_GOLDEN")) {
        std::vector<uint8_t> rows;
        for (uint32_t pixel : both) {
            rows.insert(rows.end(), {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)});
        }
        std::ofstream(GoldenPath(), std::ios::binary) << KavellTest::EncodePng(kWidth, height, PNG_COLOR_TYPE_RGB, 8, rows);
        GTEST_SKIP() << "wrote " << GoldenPath();
    }
    const std::string golden = ReadFile(GoldenPath());
    DecodedImage expected;
    ASSERT_TRUE(DecodePngImage(reinterpret_cast<const uint8_t*>(golden.data()), golden.size(), expected)) << GoldenPath();
    ASSERT_EQ(expected.GetWidth(), uint32_t(kWidth));
    ASSERT_EQ(expected.GetHeight(), uint32_t(height));
    int differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t want = expected.GetTexel(x, y) & 0x00FFFFFF;
            const uint32_t got = both[size_t(y) * kWidth + x];
            // The count rises for every differing pixel, as the increment runs whenever the
            // colours differ, but just the first five are described. Row 150 of the stacked image
            // is reported as row 30 of frame 30.
            if (want != got && differing++ < 5) {
                ADD_FAILURE() << "pixel " << x << ", " << y % kHeight << " of frame " << (y < kHeight ? 0 : 30)
                              << std::hex << ": " << got << " golden " << want;
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

// Sixty fixed steps: the scene advances one frame a step and stops on its last, the nested movie
// one frame every two steps round its four, and every child holds the pose of its frame record.
TEST_F(SceneGoldenTest, SixtyStepsFollowTheTimeline)
{
    const auto* definition = dynamic_cast<const Definition_Movie*>(FindDefinition(String(u"scene"), -1, *ui.GetDefinitionLibrary()));
    ASSERT_NE(definition, nullptr);
    // The entries are the timeline as loaded. Checking the children against them and also against
    // the numbers read by hand tells a fault in playing from a fault in loading.
    const auto& entries = definition->GetEntries();

    // What the XML says, read by hand, for the steps looked at.
    struct Pose {
        float x, y, scale, rotation, opacity;
    };
    const float pi = std::numbers::pi_v<float>;
    // Steps have to rise from row to row, because the loop below moves on by the difference. The
    // nested frame is step / 2, rounded down, modulo 4: step 15 gives 7 and so frame 3, step 59
    // gives 29 and so frame 1.
    const struct {
        int step;
        Pose mover, spinner, fader, grower;
        uint32_t blinkerFrame;
    } checkpoints[] = {
        {0, {10, 10, 1, 0, 1}, {40, 70, 1, 0, 1}, {100, 10, 2, 0, 1}, {100, 40, 1, 0, 1}, 0},
        {15, {30, 10, 1, 0, 1}, {40, 70, 1, pi / 2, 1}, {100, 10, 2, 0, 0.5f}, {100, 40, 2, 0, 1}, 3},
        {30, {50, 10, 1, 0, 1}, {40, 70, 1, pi / 4, 1}, {100, 10, 2, 0, 0.25f}, {100, 40, 3, 0, 1}, 3},
        {59, {70, 10, 1, 0, 1}, {40, 70, 1, pi, 1}, {100, 10, 2, 0, 0}, {100, 40, 3, 0, 1}, 1},
    };

    int step = 0;
    for (const auto& checkpoint : checkpoints) {
        Step(checkpoint.step - step);
        step = checkpoint.step;
        SCOPED_TRACE("step " + std::to_string(step));
        EXPECT_EQ(scene->GetFrame(), uint32_t(step));
        EXPECT_EQ(scene->GetPlaying(), step != 59) << "the stop action of frame 59";

        const std::pair<const char16_t*, const Pose*> named[] = {
            {u"mover", &checkpoint.mover}, {u"spinner", &checkpoint.spinner},
            {u"fader", &checkpoint.fader}, {u"grower", &checkpoint.grower}};
        for (const auto& [name, pose] : named) {
            Instance_Base* child = Child(*scene, name);
            ASSERT_NE(child, nullptr) << WideToUtf8(name);
            SCOPED_TRACE(WideToUtf8(name));
            // The child's timeline index picks its entry and the step picks the record in it. This
            // works as an index because the scene is on the frame equal to the step, and that must
            // stay below the number of frames.
            const FrameRecord& record = entries[size_t(child->GetTimelineIndex())].frames[size_t(step)];
            // The record's values have to arrive unchanged, so these comparisons are exact. The
            // hand-read scale and rotation further down get a tolerance of 1e-4.
            EXPECT_EQ(child->GetX(), record.x);
            EXPECT_EQ(child->GetY(), record.y);
            EXPECT_EQ(child->GetScaleX(), record.scaleX);
            EXPECT_EQ(child->GetScaleY(), record.scaleY);
            EXPECT_EQ(child->GetRotation(), record.rotation);
            EXPECT_EQ(child->GetOpacity(), record.opacity);
            EXPECT_FLOAT_EQ(child->GetX(), pose->x);
            EXPECT_FLOAT_EQ(child->GetY(), pose->y);
            EXPECT_NEAR(child->GetScaleX(), pose->scale, 1e-4);
            EXPECT_NEAR(child->GetScaleY(), pose->scale, 1e-4);
            EXPECT_NEAR(child->GetRotation(), pose->rotation, 1e-4);
            EXPECT_FLOAT_EQ(child->GetOpacity(), pose->opacity);
        }

        auto* blinker = dynamic_cast<Instance_Movie*>(Child(*scene, u"blinker"));
        ASSERT_NE(blinker, nullptr);
        EXPECT_EQ(blinker->GetFrame(), checkpoint.blinkerFrame);
        Instance_Base* dot = Child(*blinker, u"dot");
        ASSERT_NE(dot, nullptr);
        // The position is relative to the nested movie, at 6 pixels a frame: frame 3 gives 18, not
        // the 138 seen on the screen.
        EXPECT_FLOAT_EQ(dot->GetX(), 6.0f * float(checkpoint.blinkerFrame));
        EXPECT_FLOAT_EQ(dot->GetY(), 0.0f);
    }
}

// What is drawn after 30 steps differs from the first frame where the timeline moved something
// and is the same to the pixel where it moved nothing; the same steps again give the same frame.
TEST_F(SceneGoldenTest, DrawnFramesChangeOnlyWhereTheTimelineMoves)
{
    const Frame first = Draw();
    Step(30);
    const Frame later = Draw();

    // Rectangles leave out their right and bottom edges. One differing pixel is enough for a
    // moving area, so the mover's can span its whole path up to 70 + 12 = 82, while a still area
    // needs every pixel equal.
    struct Area {
        const char* what;
        int left, top, right, bottom;
        bool moves;
    } areas[] = {
        {"mover", 10, 10, 82, 20, true},
        {"spinner", 32, 62, 48, 78, true},
        {"fader", 100, 10, 116, 26, true},
        {"grower", 100, 40, 124, 64, true},
        {"dot", 120, 90, 142, 94, true},
        {"cell", 136, 10, 156, 30, false},
        {"bare backdrop", 0, 100, 100, 120, false},
        {"bare backdrop between", 60, 30, 100, 60, false},
    };
    for (const Area& area : areas) {
        EXPECT_EQ(SameIn(first, later, area.left, area.top, area.right, area.bottom), !area.moves) << area.what;
    }

    // A second scene made and stepped alike draws the same frame.
    scene->RemoveFromParent(false);
    // This update runs between the removal and the new scene, so it does not count as a step of
    // the new one, which reaches frame 29 after exactly 29 steps.
    ui.UpdateTree();
    MakeScene();
    Step(29);
    EXPECT_EQ(scene->GetFrame(), 29u);
    // Shows that the comparison can fail at all, so the match one step later means something.
    EXPECT_TRUE(Draw() != later) << "one step short is not the same frame";
    Step(1);
    EXPECT_TRUE(Draw() == later);
}
