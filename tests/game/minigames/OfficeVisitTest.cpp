#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "tests/game/scenes/plays/ScenePlays.h"
#include "tests/game/scenes/plays/SceneVisit.h"
#include "tests/support/GameDriver.h"
#include "tests/support/StoreView.h"
#include "tests/support/TempFolder.h"

using KavellTest::GameDriver;

// The office as the whole game visits it: entered from the map at level 5, won by the play the
// whole game finds for it, and left for the map, saved as completed.
TEST(OfficeVisitTest, TheWholeGamesPlayOfTheOfficeWinsIt)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    KavellEngine::GetThreadRandom().Seed(5);
    game.SeedStore({{.name = "Ann", .level = 5, .tutorialBalloons = false}}, "Ann");
    ASSERT_TRUE(game.StartOnMap());
    const KavellTest::ScenePlay play = KavellTest::FindScenePlay("lobby_office");
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(KavellTest::EnterSceneFromMap(game, "lobby", "lobby_office"));
    ASSERT_TRUE(play(game));
    EXPECT_TRUE(KavellTest::SceneWon(game));
    ASSERT_TRUE(KavellTest::LeaveWonSceneForMap(game));
    const auto store = game.ReadStore();
    EXPECT_EQ(KavellTest::StoreView(store.get()).SceneMember("Ann", "lobby_office", "m_Status"), "3");
}
