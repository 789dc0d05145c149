#include <gtest/gtest.h>

#include "engine/render/Audio.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/UserInterface.h"
#include "game/shell/Game.h"
#include "platform/audio/SoundSystem.h"
#include "platform/window/KeyCodes.h"
#include "tests/support/FakeSceneBoard.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TempFolder.h"

using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellTest::FakeSceneBoard;
using KavellTest::GameDriver;
using Petalwick::Game;

namespace {

// Whether the map's music is held: the pause holds every channel.
bool MusicHeld()
{
    KavellEngine::Audio* audio = KavellEngine::Audio::Get();
    const KavellEngine::SoundHandle theme = audio->FindChannel(String(u"Main_Theme"));
    bool paused = false;
    EXPECT_TRUE(theme.IsValid());
    audio->GetSystem()->GetPaused(Platform::Audio::Channel::FromOpaque(theme.GetWeakHandle().Get()), paused);
    return paused;
}

class GamePauseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.SeedStore({{.name = "Ann"}}, "Ann");
        ASSERT_TRUE(game.StartOnMap());
        boardMovie = dynamic_cast<Instance_Movie*>(KavellEngine::UserInterface::Get()
                                                      ->GetRoot()
                                                      ->CreateEmptyChild(String(u"fake_board"), nullptr)
                                                      .GetAs<KavellEngine::Instance_Base>());
        ASSERT_NE(boardMovie, nullptr);
        board = std::make_unique<KavellTest::FakeSceneBoard>(*boardMovie);
    }
    void TearDown() override
    {
        if (Game* running = game.GetGame(); running && running->GetBoard() == board.get()) {
            running->SetBoard(nullptr);
        }
    }

    // The game in its scene state with the fake board, as entering a location leaves it.
    void EnterScene()
    {
        game.GetGame()->SetBoard(board.get());
        game.GetGame()->ChangeState(Game::kScene);
    }

    int PauseOverlays()
    {
        int count = 0;
        for (const auto* child : KavellEngine::UserInterface::Get()->GetRoot()->GetChildren()) {
            count += child->GetName() == u"paused_anim1" ? 1 : 0;
        }
        return count;
    }

    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
    Instance_Movie* boardMovie = nullptr;
    std::unique_ptr<KavellTest::FakeSceneBoard> board;
};

} // namespace

// Esc and Space pause only a scene, and toggle it there; a click on the pause overlay resumes.
TEST_F(GamePauseTest, KeysPauseOnlyAScene)
{
    game.PressKey(Platform::Key::Escape);
    game.PressKey(Platform::Key::Space);
    EXPECT_FALSE(game.GetGame()->IsPaused());

    EnterScene();
    game.PressKey(Platform::Key::Escape);
    EXPECT_TRUE(game.GetGame()->IsPaused());
    EXPECT_EQ(PauseOverlays(), 1);
    EXPECT_EQ(board->drops, 1);
    EXPECT_TRUE(MusicHeld());
    game.PressKey(Platform::Key::Space);
    EXPECT_FALSE(game.GetGame()->IsPaused());
    game.Step(2);
    EXPECT_EQ(PauseOverlays(), 0);

    game.PressKey(Platform::Key::Space);
    ASSERT_TRUE(game.GetGame()->IsPaused());
    game.Click(512, 384);
    EXPECT_FALSE(game.GetGame()->IsPaused());
}

// While paused the game takes no steps; two focus losses put up one overlay, and the focus
// coming back resumes once. A board a dialog holds keeps its popups paused.
TEST_F(GamePauseTest, FocusLossesPauseOnceAndStopTheSteps)
{
    EnterScene();
    game.Step(4);
    const int stepped = board->updates;
    EXPECT_GT(stepped, 0);
    game.SetFocus(false);
    game.SetFocus(true);
    game.SetFocus(false);
    game.GetGame()->Pause();
    EXPECT_EQ(PauseOverlays(), 1);
    game.Step(10);
    EXPECT_EQ(board->updates, stepped);

    board->heldByDialog = true;
    game.SetFocus(true);
    EXPECT_FALSE(game.GetGame()->IsPaused());
    EXPECT_TRUE(board->popupsPaused);
    EXPECT_FALSE(MusicHeld());
    game.Step(4);
    EXPECT_GT(board->updates, stepped);
}

// Closing a scene back to the map ends the board and removes it; with the state kept the game
// stays where it is, with the loading overlay up.
TEST_F(GamePauseTest, ClosingTheBoardReturnsToTheMapUnlessTheStateIsKept)
{
    EnterScene();
    game.GetGame()->NotifyGoodAction();
    EXPECT_EQ(board->usefulClicks, 1);
    game.GetGame()->CloseBoard(true);
    EXPECT_EQ(game.GameState(), Game::kScene);
    EXPECT_NE(game.GetGame()->GetLoadingOverlay(), nullptr);
    EXPECT_EQ(board->closedKeepingState, std::vector<bool>{true});
    EXPECT_EQ(game.GetGame()->GetBoard(), nullptr);
    EXPECT_EQ(game.Find("fake_board"), nullptr);

    game.GetGame()->CloseBoard(false);
    EXPECT_EQ(game.GameState(), Game::kMap);
    ASSERT_TRUE(game.StepUntil([&] { return game.MapRuns(); }, 30));
    EXPECT_EQ(game.GetGame()->GetLoadingOverlay(), nullptr);
}
