#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Instance_Image.h"
#include "engine/scene/Instance_Movie.h"
#include "game/scenes/Board.h"
#include "game/shell/Game.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/PhotoAlbum.h"
#include "game/shell/SceneInfo.h"
#include "platform/device/Graphics.h"
#include "tests/support/ColourChecks.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TempFolder.h"

using KavellEngine::String;
using KavellTest::GameDriver;
using Petalwick::Game;
using Petalwick::PhotoAlbum;
namespace Gfx = Platform::Gfx;

// The album as the last level's reception opens it, played from the map.
namespace {

constexpr char kAlbum[] = "_dialogs.Album Open_p1";

class PhotoAlbumPlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A device whose losses the test scripts.
        graphics = Gfx::DescribeMonitors(game.Windows());
        Gfx::SetGraphicsEnvironment(&graphics);
        game.SeedStore({{.name = "Ann", .level = 6, .tutorialBalloons = false}}, "Ann");
        ASSERT_TRUE(game.StartOnMap());
        ASSERT_TRUE(game.EnterScene("reception"));
        ASSERT_EQ(game.GetBoard()->GetScene()->m_Name, u"reception_site_scene_27");
        ASSERT_TRUE(game.StepUntil([this] { return game.IsScreenOpen(kAlbum) && Album() && Album()->IsSetUp(); }, 600));
    }
    void TearDown() override
    {
        game.Close();
        Gfx::SetGraphicsEnvironment(nullptr);
    }

    PhotoAlbum* Album() const { return dynamic_cast<PhotoAlbum*>(game.Find(kAlbum)); }
    uint32_t Spread() const { return Album()->GetFrames()->GetFrame(); }
    bool TurnEnded() const { return Album() && Album()->GetTurnStep() >= PhotoAlbum::kTurnSteps; }
    // A click on the spread right of its middle, which turns forward.
    void ClickRightPage()
    {
        const PhotoAlbum* shown = Album();
        game.Click(static_cast<int>(shown->GetX() + shown->GetScreenWidth() * 0.75f), static_cast<int>(shown->GetY() + 200.0f));
        game.Step();
        game.MoveMouse(1010, 740);
    }
    // The device is lost at the next present and found needing a reset at the frame after.
    void LoseAndResetDevice()
    {
        graphics.faults->present.push_back(Gfx::Result::DeviceLost);
        graphics.faults->testCooperativeLevel.push_back(Gfx::Result::DeviceNotReset);
    }

    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
    Gfx::GraphicsEnvironment graphics;
};

// What a render target shows at a point of its image, and where that point is on the screen.
struct TargetPixel {
    uint32_t colour = 0;
    int x = 0;
    int y = 0;
};

// The pixels a render target's image holds, read once.
class TargetPicture {
public:
    explicit TargetPicture(const KavellEngine::Instance_Movie* target) : m_Image(Petalwick::GetTargetImage(target))
    {
        if (m_Image) {
            m_Pixels = m_Image->GetPixels(m_Width, m_Height);
        }
    }
    bool Has(uint32_t x, uint32_t y) const { return m_Pixels && x < m_Width && y < m_Height; }
    TargetPixel At(uint32_t x, uint32_t y) const
    {
        TargetPixel pixel;
        pixel.colour = m_Pixels[size_t(y) * m_Width + x];
        float screenX = static_cast<float>(x);
        float screenY = static_cast<float>(y);
        m_Image->LocalToGlobal(screenX, screenY);
        pixel.x = static_cast<int>(screenX);
        pixel.y = static_cast<int>(screenY);
        return pixel;
    }

private:
    KavellEngine::Instance_Image* m_Image = nullptr;
    std::unique_ptr<uint32_t[]> m_Pixels;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
};

// The first point of the two spreads' images, in the columns given, where both are opaque and
// differ: the pixel of the leaving spread's target, or of the arriving one's.
std::optional<TargetPixel> FirstDifference(const PhotoAlbum& album, uint32_t fromX, uint32_t toX, bool arriving)
{
    const TargetPicture leaving(album.GetOtherTarget());
    const TargetPicture coming(album.GetCurrentTarget());
    for (uint32_t y = album.GetPagesHeight() / 8; y < album.GetPagesHeight() - album.GetPagesHeight() / 8; ++y) {
        for (uint32_t x = fromX; x < toX; ++x) {
            if (!leaving.Has(x, y) || !coming.Has(x, y)) {
                return std::nullopt;
            }
            const uint32_t old = leaving.At(x, y).colour;
            const uint32_t now = coming.At(x, y).colour;
            if ((old >> 24) == 255 && (now >> 24) == 255 && !KavellTest::NearColour(KavellTest::Rgb(old), KavellTest::Rgb(now))) {
                return arriving ? coming.At(x, y) : leaving.At(x, y);
            }
        }
    }
    return std::nullopt;
}

} // namespace

// Halfway through a turn the old spread still lies flat on the left, the new one already lies
// flat at the right edge, and the page between them stands curled; the turn then ends on the new
// spread, and the album turns on page by page to its last spread.
TEST_F(PhotoAlbumPlayTest, TheReceptionsAlbumCurlsPageByPage)
{
    ASSERT_TRUE(game.StepUntil([this] { return TurnEnded(); }, PhotoAlbum::kTurnSteps + 10));
    ASSERT_EQ(Spread(), 0u);
    ClickRightPage();
    ASSERT_EQ(Spread(), 1u);
    ASSERT_TRUE(game.StepUntil([this] { return Album()->GetTurnStep() >= PhotoAlbum::kTurnSteps / 2; }, PhotoAlbum::kTurnSteps));
    ASSERT_EQ(Album()->GetTurnStep(), PhotoAlbum::kTurnSteps / 2);

    // On the left page the leaving spread still lies flat, near the right edge the arriving one
    // already does: at a point of each where the two spreads differ, the screen shows that one.
    const PhotoAlbum& album = *Album();
    const uint32_t width = album.GetPagesWidth();
    const auto left = FirstDifference(album, width / 20, width / 2 - width / 20, false);
    const auto right = FirstDifference(album, width - width / 10, width - width / 40, true);
    ASSERT_TRUE(left.has_value());
    ASSERT_TRUE(right.has_value());
    const GameDriver::Frame frame = game.Capture();
    for (const TargetPixel& shown : {*left, *right}) {
        EXPECT_TRUE(KavellTest::NearColour(frame.At(shown.x, shown.y), KavellTest::Rgb(shown.colour)))
            << std::hex << frame.At(shown.x, shown.y) << " at " << std::dec << shown.x << ", " << shown.y;
    }
    KavellTest::MatchGolden(frame, "album_mid_curl_golden.png");

    ASSERT_TRUE(game.StepUntil([this] { return TurnEnded(); }, PhotoAlbum::kTurnSteps));
    game.Step();
    EXPECT_EQ(Spread(), 1u);
    ClickRightPage();
    EXPECT_EQ(Spread(), 2u);
    ASSERT_TRUE(game.StepUntil([this] { return TurnEnded(); }, PhotoAlbum::kTurnSteps + 10));
    game.Step();
    ClickRightPage();
    EXPECT_EQ(Spread(), 2u) << "the last spread turns no further";
    EXPECT_TRUE(game.IsScreenOpen(kAlbum));
}

// Two device resets in a row while the reception shows the album: the game waits for the album
// once, opens it again over the scene, and the scene goes on once it is closed.
TEST_F(PhotoAlbumPlayTest, TheAlbumSurvivesTwoDeviceResetsInARow)
{
    const KavellEngine::WeakHandle first = Album()->GetHandle();
    LoseAndResetDevice();
    ASSERT_TRUE(game.StepUntil([this] { return game.GameState() == Game::kAlbumRebuild; }, 4));
    LoseAndResetDevice();
    ASSERT_TRUE(game.StepUntil([this] { return game.GameState() == Game::kScene; }, 60));
    ASSERT_TRUE(game.StepUntil([this] { return game.IsScreenOpen(kAlbum) && Album() && Album()->IsSetUp(); }, 600));
    EXPECT_FALSE(first.IsValid());
    EXPECT_FALSE(Album()->GetSpreadPixels().empty());
    game.Step(30);
    EXPECT_EQ(game.GameState(), Game::kScene);
    ASSERT_NE(game.GetBoard(), nullptr);
    EXPECT_EQ(game.GetBoard()->GetScene()->m_Name, u"reception_site_scene_27");

    ASSERT_TRUE(game.ClickCentre(std::string(kAlbum) + ".Close_btn"));
    ASSERT_TRUE(game.StepUntil([this] { return game.Find(kAlbum) == nullptr; }, 60));
    EXPECT_EQ(game.GameState(), Game::kScene);
}
