#include <gtest/gtest.h>

#include "game/shell/CurrentProfile.h"
#include "game/shell/ProfileInfo.h"
#include "tests/game/minigames/ShopPlay.h"
#include "tests/game/scenes/SceneEnd.h"
#include "tests/game/scenes/plays/ReceptionSiteScene1Play.h"
#include "tests/game/scenes/plays/ReceptionSiteScene24Play.h"
#include "tests/game/scenes/plays/ReceptionSiteScene27Play.h"
#include "tests/support/StoreView.h"
#include "tests/support/TempFolder.h"

using KavellTest::GameDriver;

namespace {

// The first shop visit from the map and back through the panel's map button.
bool VisitFirstShop(GameDriver& game)
{
    return KavellTest::EnterShopScene(game, u"reception_site_scene_1") && KavellTest::PlayReceptionSiteScene1(game) &&
           KavellTest::LeaveThroughMapButton(game);
}

// The last shop visit from the map, past its balloon about spending points, and back through the
// end-of-scene message.
bool VisitLastShop(GameDriver& game)
{
    return KavellTest::EnterShopScene(game, u"reception_site_scene_24", "Game_UsePointsToBuyBalloon") &&
           KavellTest::PlayReceptionSiteScene24(game) && KavellTest::LeaveWonScene(game);
}

// The wedding day from the map; its "done" leads back to the map by itself.
bool VisitWeddingDay(GameDriver& game)
{
    return KavellTest::EnterShopScene(game, u"reception_site_scene_27") && KavellTest::PlayReceptionSiteScene27(game) &&
           game.StepUntil([&] { return game.MapRuns(); }, 300);
}

} // namespace

// A player who keeps the tutorial balloons on visits the reception's shop at level 2 and at its
// last visit: each visit is won, what was bought stays bought, and the wedding is saved with the
// profile.
TEST(ReceptionSitePlayTest, BothShopVisitsArePlayedThrough)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    game.SeedStore({{.name = "Ann", .level = KavellTest::kShopLevel, .credits = 1000}}, "Ann");
    ASSERT_TRUE(game.StartOnMap());
    EXPECT_TRUE(VisitFirstShop(game));
    EXPECT_EQ(KavellTest::Bought(u"Arch").m_num1, 0);
    EXPECT_EQ(KavellTest::CurrentCredits(), 880);

    game.Console("map.gotolevel 14");
    game.Step();
    EXPECT_TRUE(VisitLastShop(game));
    // The last visit's balloon about spending was shown and answered on the way.
    EXPECT_TRUE(Petalwick::GetCurrentProfileInfo()->IsTutorialShown(KavellEngine::String(u"Game_UsePointsToBuyBalloon")));
    EXPECT_EQ(KavellTest::CurrentCredits(), 380);
    EXPECT_TRUE(KavellTest::Bought(u"FireWorks").IsValid());
    EXPECT_EQ(Petalwick::GetCurrentProfileInfo()->GetHoneymoonSceneName(), u"santarini_scene_1");
    const auto store = game.ReadStore();
    KavellTest::StoreView view(store.get());
    EXPECT_EQ(view.SceneMember("Ann", "reception_site_scene_1", "m_Status"), "3");
    EXPECT_EQ(view.SceneMember("Ann", "reception_site_scene_24", "m_Status"), "3");
}

// The wedding day's reception, reached at its level with the first visit's purchases: the album
// and the letter after it are answered, and "done" wins the day; the letter is not read twice.
TEST(ReceptionSitePlayTest, TheWeddingDayIsPlayedThrough)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    game.SeedStore({{.name = "Ann", .level = KavellTest::kShopLevel, .credits = 1000, .tutorialBalloons = false}}, "Ann");
    ASSERT_TRUE(game.StartOnMap());
    ASSERT_TRUE(VisitFirstShop(game));
    game.Console("map.gotolevel 6");
    game.Step();
    EXPECT_TRUE(VisitWeddingDay(game));
    EXPECT_TRUE(Petalwick::GetCurrentProfileInfo()->m_Reception_27_Letter_Shown);
    EXPECT_EQ(KavellTest::Bought(u"Arch").m_num1, 0);
}
