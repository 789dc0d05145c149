#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/Logger.h"
#include "engine/scene/Button.h"
#include "engine/scene/Instance_Image.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/ScreenMgr.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/PhotoAlbum.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TempFolder.h"

using KavellEngine::Instance_Image;
using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;
using KavellTest::GameDriver;
using Petalwick::PhotoAlbum;

namespace {

constexpr char kAlbumPath[] = "_dialogs.Album Open_p1";

// The sample's album: pages of 720 x 440 pixels whose first layer is a paper with rounded corners,
// with a cake photograph at (60, 56) on the first spread.
constexpr uint32_t kPagesWidth = 720;
constexpr uint32_t kPagesHeight = 440;

class PhotoAlbumTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.SeedStore({{.name = "Ann"}}, "Ann");
        ASSERT_TRUE(game.StartOnMap());
    }

    // The album as a scene opens it, through the screen manager; the caller steps.
    void Open()
    {
        KavellEngine::_ScreenMgr* screens = KavellEngine::_ScreenMgr::Get();
        ASSERT_NE(screens, nullptr);
        album = screens->GetScreenInstance(String(PhotoAlbum::kScreenName));
        ASSERT_NE(Album(), nullptr);
    }
    void OpenAndSetUp()
    {
        Open();
        ASSERT_TRUE(game.StepUntil([this] { return Album() && Album()->IsSetUp(); }, 10));
    }
    PhotoAlbum* Album() const { return Petalwick::InstanceAs<PhotoAlbum>(album); }
    uint32_t Spread() const { return Album()->GetFrames()->GetFrame(); }
    // The album's own steps, as the engine gives them every 1/60 s, without drawing a frame
    // each: its rules count hundreds of steps.
    void Advance(int steps)
    {
        for (int i = 0; i < steps; ++i) {
            Album()->OnUpdate(album);
        }
    }
    // Lets the turn under way end, then a real step delivers the spread's frame change.
    void FinishTurn()
    {
        Advance(PhotoAlbum::kTurnSteps - Album()->GetTurnStep());
        ASSERT_EQ(Album()->GetTurnStep(), PhotoAlbum::kTurnSteps);
        game.Step();
    }
    // A click on the album's spread, left or right of its middle.
    void ClickSide(bool right)
    {
        PhotoAlbum* shown = Album();
        const float x = shown->GetX() + (right ? shown->GetScreenWidth() * 0.75f : shown->GetScreenWidth() * 0.25f);
        game.Click(static_cast<int>(x), static_cast<int>(shown->GetY() + 200.0f));
        game.Step();
    }
    std::string LastLogLine() const
    {
        const KavellEngine::Logger* logger = KavellEngine::Logger::Get();
        return logger ? logger->GetLastLine().ToUtf8() : std::string();
    }

    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
    WeakHandle album;
};

uint32_t Alpha(uint32_t pixel)
{
    return pixel >> 24;
}

// The buttons of the album, as the scene that opened it hears them.
class HeardButtons : public KavellEngine::ButtonListener {
public:
    void OnButtonClicked(KavellEngine::Button* button) override
    {
        clicked.push_back(button ? button->GetName().ToUtf8() : std::string());
    }
    std::vector<std::string> clicked;
};

} // namespace

// Set up, the album hides its pages, shows the first spread in its current target, composed
// layer over layer with the paper's shape, and waits for a turn with its countdown running.
TEST_F(PhotoAlbumTest, TheFirstSpreadIsDrawnIntoTheCurrentTarget)
{
    OpenAndSetUp();
    PhotoAlbum* shown = Album();
    EXPECT_EQ(shown->GetPagesWidth(), kPagesWidth);
    EXPECT_EQ(shown->GetPagesHeight(), kPagesHeight);
    EXPECT_FALSE(game.Find(std::string(kAlbumPath) + ".pages")->GetVisible());
    ASSERT_NE(shown->GetCurrentTarget(), nullptr);
    EXPECT_EQ(shown->GetCurrentTarget()->GetName(), u"render_target1");
    EXPECT_TRUE(shown->GetCurrentTarget()->GetVisible());
    EXPECT_FALSE(shown->GetOtherTarget()->GetVisible());
    EXPECT_EQ(shown->GetAutoTurnCountdown(), PhotoAlbum::kAutoTurnSteps);
    EXPECT_EQ(Spread(), 0u);

    const std::vector<uint32_t>& spread = shown->GetSpreadPixels();
    ASSERT_EQ(spread.size(), size_t(kPagesWidth) * kPagesHeight);
    const auto at = [&spread](uint32_t x, uint32_t y) { return spread[size_t(y) * kPagesWidth + x]; };
    EXPECT_EQ(Alpha(at(0, 0)), 0u) << "outside the paper's rounded corner the spread stays clear";
    EXPECT_EQ(Alpha(at(200, 380)), 255u) << "the paper";
    EXPECT_GT((at(200, 380) >> 16) & 0xFF, 0xE0u);
    // Inside the cake photograph's sky, a pale blue laid over the paper.
    const uint32_t sky = at(80, 74);
    EXPECT_EQ(Alpha(sky), 255u);
    EXPECT_LT((sky >> 16) & 0xFF, (sky & 0xFF)) << "bluer than the paper";

    uint32_t width = 0;
    uint32_t height = 0;
    const std::unique_ptr<uint32_t[]> shownPixels =
        Petalwick::GetTargetImage(shown->GetCurrentTarget())->GetPixels(width, height);
    ASSERT_NE(shownPixels, nullptr);
    ASSERT_EQ(width, kPagesWidth);
    EXPECT_EQ(shownPixels[size_t(74) * width + 80], sky) << "the target shows what was composed";
    ASSERT_NE(Petalwick::GetTargetImage(shown->GetCurrentTarget())->GetDeformGrid(), nullptr);

    // The engine steps the album.
    const int32_t step = shown->GetTurnStep();
    game.Step(10);
    EXPECT_NEAR(Album()->GetTurnStep(), step + 10, 1) << "a step, give or take the clock's carry";
}

// A click right of the middle turns forward, left of it backward; clicks during a turn, before
// the first spread and past the last do nothing; a turn made by a click stops the automatic
// turning for good.
TEST_F(PhotoAlbumTest, ClicksTurnThePagesAndStopTheAutomaticTurning)
{
    OpenAndSetUp();
    FinishTurn();
    ASSERT_TRUE(game.StepUntil([this] { return game.IsScreenOpen(kAlbumPath); }, 30));
    ClickSide(false);
    EXPECT_EQ(Spread(), 0u) << "nothing before the first spread";
    EXPECT_GT(Album()->GetAutoTurnCountdown(), 0);

    Instance_Movie* firstTarget = Album()->GetCurrentTarget();
    ClickSide(true);
    EXPECT_EQ(Spread(), 1u);
    EXPECT_EQ(Album()->GetAutoTurnCountdown(), 0);
    EXPECT_LT(Album()->GetTurnStep(), PhotoAlbum::kTurnSteps);
    EXPECT_EQ(Album()->GetOtherTarget(), firstTarget) << "the targets swap";
    EXPECT_EQ(Album()->GetDrawOrder().back(), Album()->GetCurrentTarget()) << "the new spread is in front";
    EXPECT_FALSE(Album()->GetArrivingHandler().IsBackward());

    ClickSide(true);
    EXPECT_EQ(Spread(), 1u) << "a click during a turn is ignored";
    FinishTurn();
    ClickSide(true);
    EXPECT_EQ(Spread(), 2u);
    FinishTurn();
    ClickSide(true);
    EXPECT_EQ(Spread(), 2u) << "nothing past the last spread";
    ClickSide(false);
    EXPECT_EQ(Spread(), 1u);
    EXPECT_TRUE(Album()->GetLeavingHandler().IsBackward());
    EXPECT_TRUE(Album()->GetArrivingHandler().IsBackward());

    // The clicks ended the automatic turning: no turn comes by itself any more.
    FinishTurn();
    Advance(PhotoAlbum::kAutoTurnSteps + 10);
    EXPECT_EQ(Spread(), 1u);
}

// Left alone, the album turns forward every 1000 steps once a turn is over, until the last
// spread; a click on the last spread turns nothing and leaves the automatic turning running.
TEST_F(PhotoAlbumTest, TheAlbumTurnsByItselfEveryThousandSteps)
{
    OpenAndSetUp();
    // The first turn step after building counts too, before the countdown starts.
    Advance(PhotoAlbum::kTurnSteps - Album()->GetTurnStep());
    EXPECT_EQ(Album()->GetAutoTurnCountdown(), PhotoAlbum::kAutoTurnSteps);
    Advance(PhotoAlbum::kAutoTurnSteps - 1);
    EXPECT_EQ(Spread(), 0u);
    Advance(1);
    EXPECT_EQ(Spread(), 1u);
    EXPECT_EQ(Album()->GetAutoTurnCountdown(), PhotoAlbum::kAutoTurnSteps);
    Advance(PhotoAlbum::kTurnSteps + PhotoAlbum::kAutoTurnSteps);
    EXPECT_EQ(Spread(), 2u);

    FinishTurn();
    ClickSide(true);
    EXPECT_EQ(Spread(), 2u);
    const int32_t countdown = Album()->GetAutoTurnCountdown();
    EXPECT_GT(countdown, 0) << "the click on the last spread did not stop it";
    Advance(10);
    EXPECT_EQ(Album()->GetAutoTurnCountdown(), countdown - 10);
    // At the last spread the countdown's turn finds nothing to turn, and the turning stops.
    Advance(countdown);
    EXPECT_EQ(Album()->GetAutoTurnCountdown(), 0);
    EXPECT_EQ(Spread(), 2u);
}

// The close button closes the album with the screen's own handling when nobody else listens.
TEST_F(PhotoAlbumTest, TheCloseButtonClosesTheAlbum)
{
    OpenAndSetUp();
    ASSERT_TRUE(game.StepUntil([this] { return game.IsScreenOpen(kAlbumPath); }, 30));
    ASSERT_TRUE(game.ClickCentre(std::string(kAlbumPath) + ".Close_btn"));
    EXPECT_TRUE(game.StepUntil([this] { return !album.IsValid(); }, 30));
}

// An album whose parts are missing or whose pages no texture can hold says why in the log and
// closes as its close button does, so that the scene listening to that button goes on. Each case
// runs the game on the sample with its album's definitions changed.
TEST(PhotoAlbumFailureTest, AnAlbumThatCannotDrawItsSpreadsCloses)
{
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        const char* logged;
    };
    const Case cases[] = {
        {"no pages", "instancename=\"pages\"", "instancename=\"leaves\"", "no movie \"pages\""},
        {"no frames", "instancename=\"Frames\"", "instancename=\"Spreads\"", "no movie \"Frames\""},
        {"no first target", "instancename=\"render_target1\"", "instancename=\"target_one\"", "render_target1"},
        {"a second target that shows no image", "definition=\"album_target2\"", "definition=\"album_close_button\"",
         "render_target2"},
        {"pages of no size", "transform=\"1 0 0 1 40 40\"/>\n        </Instance>\n        <Instance type=\"library\" "
                             "instancename=\"render_target1\"",
         "transform=\"0 0 0 0 40 40\"/>\n        </Instance>\n        <Instance type=\"library\" "
         "instancename=\"render_target1\"",
         "no size a texture can hold"},
        {"pages past the texture limit", "instancename=\"Frames\" definition=\"album_frames\" depth=\"0\" create=\"0\" "
                                         "death=\"1\" regx=\"0\" regy=\"0\">\n            <Frame alpha=\"100\" "
                                         "transform=\"1 0 0 1 0 0\"",
         "instancename=\"Frames\" definition=\"album_frames\" depth=\"0\" create=\"0\" death=\"1\" regx=\"0\" "
         "regy=\"0\">\n            <Frame alpha=\"100\" transform=\"8 0 0 8 0 0\"",
         "no size a texture can hold"},
    };
    const std::filesystem::path sample = std::filesystem::path(KAVELL_SAMPLE_DATA) / "Photoalbum_p1";
    std::ifstream original(sample / "library" / "album.xml");
    const std::string definitions((std::istreambuf_iterator<char>(original)), std::istreambuf_iterator<char>());
    for (const Case& broken : cases) {
        SCOPED_TRACE(broken.what);
        KavellTest::TempFolder user;
        GameDriver game(user.Path(), {"Photoalbum_p1"});
        const std::filesystem::path package = user.Path() / "game" / "Photoalbum_p1";
        std::filesystem::create_directories(package / "library");
        std::filesystem::copy_file(sample / "libraries.xml", package / "libraries.xml");
        std::filesystem::copy_file(sample / "libraries_meta.xml", package / "libraries_meta.xml");
        std::filesystem::create_directory_symlink(sample / "images", package / "images");
        std::string changed = definitions;
        const size_t at = changed.find(broken.from);
        ASSERT_NE(at, std::string::npos);
        changed.replace(at, std::string(broken.from).size(), broken.to);
        std::ofstream(package / "library" / "album.xml") << changed;

        game.SeedStore({{.name = "Ann"}}, "Ann");
        ASSERT_TRUE(game.StartOnMap());
        KavellEngine::_ScreenMgr* screens = KavellEngine::_ScreenMgr::Get();
        const WeakHandle album = screens->GetScreenInstance(String(PhotoAlbum::kScreenName));
        ASSERT_NE(Petalwick::InstanceAs<PhotoAlbum>(album), nullptr);
        HeardButtons heard;
        Petalwick::InstanceAs<PhotoAlbum>(album)->SetButtonListener(&heard);
        game.Step();
        EXPECT_FALSE(Petalwick::InstanceAs<PhotoAlbum>(album)->IsSetUp());
        const std::string logged = KavellEngine::Logger::Get()->GetLastLine().ToUtf8();
        EXPECT_NE(logged.find("The photo album \"Album Open_p1\" closes"), std::string::npos) << logged;
        EXPECT_NE(logged.find(broken.logged), std::string::npos) << logged;
        EXPECT_EQ(heard.clicked, std::vector<std::string>{"Close_btn"});
    }
}

// Pages measured again before each spread is drawn; when they no longer fit and nobody listens
// to the close button, the album closes itself.
TEST_F(PhotoAlbumTest, PagesThatNoLongerFitCloseTheAlbum)
{
    OpenAndSetUp();
    Petalwick::ChildAs<KavellEngine::Button>(Album(), u"Close_btn")->SetButtonListener(nullptr);
    Petalwick::ChildAs<Instance_Movie>(Album(), u"pages")->SetScale(0.0f, 0.0f);
    Album()->RenderPages();
    EXPECT_NE(LastLogLine().find("no size a texture can hold"), std::string::npos) << LastLogLine();
    EXPECT_TRUE(game.StepUntil([this] { return !album.IsValid(); }, 30));
}
