#include <gtest/gtest.h>

#include "engine/render/Audio.h"
#include "game/scenes/Board.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/Game.h"
#include "game/shell/Location.h"
#include "game/shell/Locations.h"
#include "game/shell/MapScreen.h"
#include "tests/game/scenes/ScenePlay.h"
#include "tests/support/StoreView.h"
#include "tests/support/TempFolder.h"

using KavellEngine::String;
using KavellTest::GameDriver;
using Petalwick::Board;

namespace {

Petalwick::SceneInfo* LobbyScene(const char16_t* name)
{
    return Petalwick::GetCurrentProfileLocations()->FindByTitle(String(u"Lobby"))->FindScene(String(name));
}

} // namespace

// A scene's escape scene opens on a board of its own, saved as entered; winning it, by the last
// find of its list, returns once to the scene it belongs to, at the end of the step that won it.
TEST(BoardEscapeTest, AnEscapeSceneIsEnteredAndItsWinReturnsOnceToItsScene)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path(), {},
                    {{"input/locations.xml", std::string(KAVELL_TEST_FIXTURES) + "/board/escape_locations.xml"}});
    ASSERT_TRUE(KavellTest::StartPlayer(game));
    ASSERT_TRUE(game.EnterScene("lobby"));
    Board* owner = game.GetBoard();
    owner->GotoEscapeScene();
    Board* escape = game.GetBoard();
    ASSERT_NE(escape, nullptr);
    ASSERT_NE(escape, owner);
    EXPECT_TRUE(owner->IsClosing());
    EXPECT_EQ(escape->GetEntryMode(), Board::kIntoEscape);
    EXPECT_EQ(escape->GetScene()->m_Name, u"lobby_hideout");
    EXPECT_EQ(escape->GetScene()->m_Status, Petalwick::kSceneEscapeEntered);
    EXPECT_TRUE(KavellEngine::Audio::Get()->IsSoundPlaying(String(u"ui_51_triggeritem_clicked")));
    {
        const auto store = game.ReadStore();
        EXPECT_EQ(KavellTest::StoreView(store.get()).SceneMember("Ann", "lobby_hideout", "m_Status"), "1");
    }
    ASSERT_TRUE(game.StepUntil([&] { return game.BoardPlays(); }, 120));
    EXPECT_EQ(escape->GetScene()->m_FindList.size(), 3u);
    ASSERT_TRUE(KavellTest::FindEverything(game));
    // The last find's animation ends the escape scene inside its items' step.
    ASSERT_TRUE(game.StepUntil([&] { return game.GetBoard() != escape; }, 120));
    Board* back = game.GetBoard();
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back, escape);
    EXPECT_TRUE(escape->IsClosing());
    EXPECT_EQ(back->GetEntryMode(), Board::kBackFromEscape);
    EXPECT_EQ(back->GetScene(), LobbyScene(u"lobby_scene_1"));
    EXPECT_EQ(LobbyScene(u"lobby_scene_1")->GetEscape()->m_Status, Petalwick::kSceneCompleted);
    EXPECT_FALSE(KavellEngine::Audio::Get()->IsSoundPlaying(String(u"ui_27_level_finished")));
    ASSERT_TRUE(game.StepUntil([&] { return game.BoardPlays(); }, 120));
    game.Step(30);
    EXPECT_EQ(game.GetBoard(), back);
    EXPECT_FALSE(back->IsClosing());
    EXPECT_FALSE(back->GetScene()->m_FindList.empty());
}

// An escape scene that cannot be played leaves its record as it was and the player on the map.
TEST(BoardEscapeTest, AnEscapeSceneThatCannotBePlayedLeavesThePlayerOnTheMap)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path(), {},
                    {{"input/locations.xml", std::string(KAVELL_TEST_FIXTURES) + "/board/escape_locations.xml"}});
    ASSERT_TRUE(KavellTest::StartPlayer(game, 2));
    ASSERT_TRUE(KavellTest::EnterOrderedLobby(game));
    const int32_t status = LobbyScene(u"lobby_scene_2")->GetEscape()->m_Status;
    // The escape scene's package is not there.
    game.GetBoard()->GotoEscapeScene();
    ASSERT_TRUE(game.StepUntil([&] { return game.MapRuns(); }, 60));
    EXPECT_EQ(game.GetBoard(), nullptr);
    EXPECT_EQ(game.GetGame()->GetLoadingOverlay(), nullptr);
    EXPECT_EQ(LobbyScene(u"lobby_scene_2")->GetEscape()->m_Status, status);
}
