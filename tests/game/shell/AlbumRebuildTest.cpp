#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/Instance_Movie.h"
#include "engine/scene/ScreenMgr.h"
#include "engine/scene/UserInterface.h"
#include "game/shell/Game.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/PhotoAlbum.h"
#include "platform/device/Graphics.h"
#include "tests/support/FakeSceneBoard.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TempFolder.h"

using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;
using KavellTest::FakeSceneBoard;
using KavellTest::GameDriver;
using Petalwick::Game;
using Petalwick::PhotoAlbum;
namespace Gfx = Platform::Gfx;

namespace {

// The game in a scene (a fake board that opens screens through the screen manager, as a scene
// does) on a device whose losses and resets the test scripts.
class AlbumRebuildTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        graphics = Gfx::DescribeMonitors(game.Windows());
        Gfx::SetGraphicsEnvironment(&graphics);
        game.SeedStore({{.name = "Ann"}}, "Ann");
        ASSERT_TRUE(game.StartOnMap());
        boardMovie = Petalwick::InstanceAs<Instance_Movie>(
            Petalwick::UiRoot()->CreateEmptyChild(String(u"fake_board"), nullptr));
        ASSERT_NE(boardMovie, nullptr);
        board = std::make_unique<FakeSceneBoard>(*boardMovie);
        game.GetGame()->SetBoard(board.get());
        game.GetGame()->ChangeState(Game::kScene);
    }
    void TearDown() override
    {
        if (Game* running = game.GetGame(); running && running->GetBoard() == board.get()) {
            running->SetBoard(nullptr);
        }
        game.Close();
        Gfx::SetGraphicsEnvironment(nullptr);
    }

    void OpenAlbum()
    {
        board->ShowScreen(String(PhotoAlbum::kScreenName), true);
        ASSERT_TRUE(game.StepUntil([this] { return game.IsScreenOpen("_dialogs.Album Open_p1"); }, 30));
        ASSERT_TRUE(Album()->IsSetUp());
        board->shownScreens.clear();
    }
    PhotoAlbum* Album() const
    {
        return Petalwick::InstanceAs<PhotoAlbum>(
            Petalwick::UiRoot()->FindDescendant(String(PhotoAlbum::kScreenName)));
    }
    // The device is lost at the next present and found needing a reset at the frame after.
    void LoseAndResetDevice()
    {
        graphics.faults->present.push_back(Gfx::Result::DeviceLost);
        graphics.faults->testCooperativeLevel.push_back(Gfx::Result::DeviceNotReset);
    }
    int GameState() const { return game.GameState(); }

    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
    Gfx::GraphicsEnvironment graphics;
    Instance_Movie* boardMovie = nullptr;
    std::unique_ptr<FakeSceneBoard> board;
};

} // namespace

// After a reset the open album is closed while the game waits in state 8, then opened again on
// the board, which pauses for it; the new album draws its spreads anew and the scene goes on.
TEST_F(AlbumRebuildTest, AResetClosesTheAlbumAndTheSceneOpensItAgain)
{
    OpenAlbum();
    const WeakHandle before = Album()->GetHandle();
    LoseAndResetDevice();
    ASSERT_TRUE(game.StepUntil([this] { return GameState() == Game::kAlbumRebuild; }, 4));
    EXPECT_NE(KavellEngine::_ScreenMgr::Get()->GetClosingScreens().size(), 0u) << "the album is closing";
    const int updatesBefore = board->updates;

    ASSERT_TRUE(game.StepUntil([this] { return GameState() == Game::kScene; }, 40));
    EXPECT_EQ(board->updates, updatesBefore) << "the scene waited while the album was rebuilt";
    const std::vector<std::pair<std::string, bool>> albumShownPaused{{"Album Open_p1", true}};
    EXPECT_EQ(board->shownScreens, albumShownPaused);
    ASSERT_TRUE(game.StepUntil([this] { return Album() && Album()->IsSetUp(); }, 10));
    EXPECT_FALSE(before.IsValid());
    EXPECT_NE(Album()->GetHandle(), before);
    EXPECT_FALSE(Album()->GetSpreadPixels().empty());
    game.Step();
    EXPECT_GT(board->updates, updatesBefore);
}

// A second reset while the album is being rebuilt changes nothing: the game does not wait on
// itself, the album is opened once, and the scene goes on.
TEST_F(AlbumRebuildTest, TwoResetsInARowDoNotHangTheGame)
{
    OpenAlbum();
    LoseAndResetDevice();
    ASSERT_TRUE(game.StepUntil([this] { return GameState() == Game::kAlbumRebuild; }, 4));
    LoseAndResetDevice();
    game.Step(4);
    ASSERT_TRUE(game.StepUntil([this] { return GameState() == Game::kScene; }, 40));
    EXPECT_EQ(board->shownScreens.size(), 1u);
    ASSERT_TRUE(game.StepUntil([this] { return Album() && Album()->IsSetUp(); }, 10));
    game.Step(10);
    EXPECT_EQ(GameState(), Game::kScene);
}

// Without an album a reset changes nothing; with an album but no scene the album is only closed,
// and the game goes back to where it was.
TEST_F(AlbumRebuildTest, OnlyAnOpenAlbumInASceneIsOpenedAgain)
{
    LoseAndResetDevice();
    game.Step(6);
    EXPECT_EQ(GameState(), Game::kScene);
    EXPECT_TRUE(board->shownScreens.empty());

    game.GetGame()->SetBoard(nullptr);
    game.GetGame()->ChangeState(Game::kMap);
    ASSERT_TRUE(game.StepUntil([this] { return game.MapRuns(); }, 60));
    ASSERT_NE(KavellEngine::_ScreenMgr::Get()->GetScreenInstance(String(PhotoAlbum::kScreenName)).Get(), nullptr);
    ASSERT_TRUE(game.StepUntil([this] { return Album() && Album()->IsSetUp(); }, 10));
    LoseAndResetDevice();
    ASSERT_TRUE(game.StepUntil([this] { return GameState() == Game::kAlbumRebuild; }, 4));
    ASSERT_TRUE(game.StepUntil([this] { return GameState() == Game::kMap; }, 40));
    EXPECT_EQ(Album(), nullptr);
    EXPECT_TRUE(board->shownScreens.empty());
}
