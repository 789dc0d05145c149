#include <gtest/gtest.h>
#include <png.h>

#include <functional>
#include <string>
#include <vector>

#include "game/scenes/Board.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/Game.h"
#include "game/shell/Location.h"
#include "game/shell/Locations.h"
#include "game/shell/MapScreen.h"
#include "tests/game/scenes/ScenePlay.h"
#include "tests/support/ImageEncoders.h"
#include "tests/support/TempFolder.h"

using KavellEngine::String;
using KavellTest::GameDriver;
using Petalwick::Board;
using Petalwick::SceneInfo;

namespace {

constexpr const char* kLobby = "_dialogs.MapScreen.locations.lobby.bg";

// A package whose definition named after it is a picture, not a board.
void WritePicturePackage(const KavellTest::TempFolder& folder)
{
    folder.Write("packages/not_a_board/images/picture.png",
                 KavellTest::EncodePng(4, 4, PNG_COLOR_TYPE_RGB_ALPHA, 8, std::vector<uint8_t>(4 * 4 * 4, 0xFF)));
    folder.Write("packages/not_a_board/libraries.xml", "<libraries><library file=\"library/images.xml\"/></libraries>");
    folder.Write("packages/not_a_board/library/images.xml",
                 "<images><Definition type=\"image\" name=\"not_a_board\" src=\"images/picture.png\"/></images>");
}

// The current profile's record of the lobby's first scene.
SceneInfo& LobbyScene()
{
    return *Petalwick::GetCurrentProfileLocations()->FindByTitle(String(u"Lobby"))->FindScene(String(u"lobby_scene_1"));
}

} // namespace

// A scene that cannot be played, whatever its record or data says, logs why and brings the map
// back running, without the loading overlay; the map then answers the player again.
TEST(BoardFailureTest, AScenesThatCannotBeBuiltBringTheMapBack)
{
    struct Case {
        const char* what;
        std::function<void(SceneInfo&)> change;
        // A package that does not load is tried again next time.
        bool packageLoads;
    };
    const Case cases[] = {
        {"its package is missing", [](SceneInfo& scene) { scene.m_Package = String(u"no_such_package"); }, false},
        {"its package leaves the data folder", [](SceneInfo& scene) { scene.m_Package = String(u"..\\lobby"); }, false},
        {"its package has no definition of its board", [](SceneInfo& scene) { scene.m_Package = String(u"ui"); }, true},
        {"the definition of its board is a picture",
         [](SceneInfo& scene) { scene.m_Package = String(u"not_a_board"); }, true},
        {"its type has no panel", [](SceneInfo& scene) { scene.m_Type = 7; }, true},
    };
    KavellTest::TempFolder temp;
    WritePicturePackage(temp);
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameDriver game(temp.Path() / ("user" + std::to_string(++run)), {},
                        {{"not_a_board", temp.Path() / "packages" / "not_a_board"}});
        ASSERT_TRUE(KavellTest::StartPlayer(game));
        LobbyScene().m_NeedToShowLetter = false;
        c.change(LobbyScene());
        ASSERT_TRUE(game.ClickCentre(kLobby));
        ASSERT_EQ(game.MapState(), Petalwick::MapScreen::kEnteringScene);
        // The hearts fade, the scene is tried and refused.
        ASSERT_TRUE(game.StepUntil([&] { return game.MapRuns(); }, 300));
        EXPECT_EQ(game.GetBoard(), nullptr);
        EXPECT_EQ(game.GetGame()->GetLoadingOverlay(), nullptr);
        EXPECT_TRUE(game.GetMap()->GetVisible());
        EXPECT_EQ(game.GetGame()->IsLibraryLoaded(LobbyScene().m_Package), c.packageLoads);
        game.Step(5);
        ASSERT_TRUE(game.ClickCentre(kLobby));
        EXPECT_EQ(game.MapState(), Petalwick::MapScreen::kEnteringScene);
    }
}

// Without the hearts effect the scene is entered at once instead of waiting for an effect that
// never ends; without its letter the scene is played all the same.
TEST(BoardFailureTest, AMissingEffectOrLetterIsLeftOut)
{
    {
        SCOPED_TRACE("no effect");
        KavellTest::TempFolder user;
        GameDriver game(user.Path(), {"effects/effects/kvr3_hearts_map_1.xml"});
        ASSERT_TRUE(KavellTest::StartPlayer(game));
        LobbyScene().m_NeedToShowLetter = false;
        ASSERT_TRUE(game.ClickCentre(kLobby));
        EXPECT_EQ(game.GameState(), Petalwick::Game::kScene);
        EXPECT_TRUE(game.StepUntil([&] { return game.BoardPlays(); }, 10));
    }
    {
        SCOPED_TRACE("no letter");
        KavellTest::TempFolder user;
        GameDriver game(user.Path());
        ASSERT_TRUE(KavellTest::StartPlayer(game));
        LobbyScene().m_Letter = String(u"no_such_letter");
        ASSERT_TRUE(game.ClickCentre(kLobby));
        EXPECT_EQ(game.MapState(), Petalwick::MapScreen::kEnteringScene);
        EXPECT_TRUE(game.StepUntil([&] { return game.BoardPlays(); }, 300));
        EXPECT_EQ(game.Find("_dialogs.no_such_letter"), nullptr);
    }
}

// Names from the scene's record that would leave the data folder are refused: no ambient sound
// and no item file come from outside it.
TEST(BoardFailureTest, NamesLeavingTheDataFolderAreRefused)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    ASSERT_TRUE(KavellTest::StartPlayer(game));
    ASSERT_TRUE(game.EnterScene("lobby"));
    Board& board = *game.GetBoard();
    EXPECT_FALSE(board.LoadSceneAmbient(String(u"..\\Ambient\\map"), true));
    EXPECT_FALSE(board.LoadSceneAmbient(String(u"/etc/map"), true));
    EXPECT_FALSE(board.LoadSceneAmbient(String(u"no_such_ambient"), true));
    // The scene's own ambient file was loaded when the scene was set up.
    EXPECT_FALSE(board.LoadSceneAmbient(String(u"map"), true));
}

// A screen the scene cannot show does not hold the scene: nothing would ever close it.
TEST(BoardFailureTest, AScreenThatCannotBeShownLeavesTheScenePlaying)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    ASSERT_TRUE(KavellTest::StartPlayer(game));
    ASSERT_TRUE(game.EnterScene("lobby"));
    Board& board = *game.GetBoard();
    EXPECT_EQ(board.OpenScreen(String(u"Game_NoSuchBalloon"), -1, -1, 20, true), nullptr);
    EXPECT_EQ(board.GetState(), Board::kPlaying);
    EXPECT_NE(board.OpenScreen(String(u"Game_UseHintBalloon"), -1, -1, 20, true), nullptr);
    EXPECT_EQ(board.GetState(), Board::kPaused);
}
