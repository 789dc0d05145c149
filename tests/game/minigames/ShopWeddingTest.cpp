#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Audio.h"
#include "engine/scene/Button.h"
#include "game/minigames/BaIItemButton.h"
#include "game/scenes/Board.h"
#include "game/shell/MusicMgr.h"
#include "tests/game/minigames/ShopPlay.h"
#include "tests/game/scenes/SceneEnd.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/StoreView.h"
#include "tests/support/TempFolder.h"

using KavellEngine::String;
using KavellTest::GameDriver;

namespace {

using namespace KavellTest;

constexpr char kLastVisit[] = "reception_site_scene_24";
constexpr char kConfirmEnd[] = "_dialogs.Game_ConfirmReceptionEnd";

// The player at the reception's last shop visit, on the map, with the tables already there.
void SeedLastVisit(GameDriver& game, int32_t credits)
{
    game.SeedStore({{.name = "Ann", .level = kLastVisitLevel, .credits = credits, .tutorialBalloons = false}}, "Ann");
}

std::vector<std::string> StripButtons(GameDriver& game)
{
    std::vector<std::string> buttons;
    for (const KavellEngine::Instance_Base* child : game.FindMovie(kStrip)->GetChildren()) {
        if (dynamic_cast<const Petalwick::BaIItemButton*>(child)) {
            buttons.push_back(child->GetName().ToUtf8());
        }
    }
    return buttons;
}

uint32_t FrameOf(GameDriver& game, const std::string& path)
{
    const KavellEngine::Instance_Movie* movie = game.FindMovie(path);
    return movie ? movie->GetFrame() : UINT32_MAX;
}

bool IsEnabled(GameDriver& game, const std::string& path)
{
    const auto* button = dynamic_cast<const KavellEngine::Button*>(game.Find(path));
    return button && button->GetEnabled();
}

class ShopWeddingTest : public ::testing::Test {
protected:
    bool Enter(int32_t credits)
    {
        SeedLastVisit(game, credits);
        return game.StartOnMap() && EnterShopScene(game, u"reception_site_scene_24");
    }

    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
};

} // namespace

// The last visit also sells the fireworks and the honeymoon, from their level on. Each appears in
// the garden when bought; the fireworks wait for the wedding to go off, and the honeymoon makes
// the last level's trip the island.
TEST_F(ShopWeddingTest, TheLastVisitSellsTheFireworksAndTheHoneymoon)
{
    ASSERT_TRUE(Enter(1000));
    EXPECT_EQ(StripButtons(game),
              (std::vector<std::string>{"Big_Preview_b3", "Tables", "Arch", "Music", "FireWorks", "Honeymoon"}));
    EXPECT_EQ(ShownText(game, StripButton("FireWorks") + ".Cost"), "$200");
    EXPECT_EQ(ShownText(game, StripButton("Honeymoon") + ".Cost"), "$300");
    EXPECT_FALSE(IsShown(game, "reception_site.FireWorks_upgrade0"));
    EXPECT_FALSE(IsShown(game, "reception_site.Honeymoon_upgrade0"));

    ASSERT_TRUE(OpenPopupOf(game, "FireWorks", kBuyPopup));
    EXPECT_EQ(ShownText(game, std::string(kBuyPopup) + ".Item name"), "Fireworks");
    ASSERT_TRUE(PressAndWaitGone(game, kBuyPopup, "BuyButton"));
    EXPECT_EQ(CurrentCredits(), 800);
    EXPECT_TRUE(IsShown(game, "reception_site.FireWorks_upgrade0"));
    EXPECT_EQ(FrameOf(game, "reception_site._particles"), 0u);
    EXPECT_EQ(Petalwick::GetCurrentProfileInfo()->GetHoneymoonSceneName(), u"honey_moon_scene_1");

    ASSERT_TRUE(OpenPopupOf(game, "Honeymoon", kBuyPopup));
    ASSERT_TRUE(PressAndWaitGone(game, kBuyPopup, "BuyButton"));
    EXPECT_EQ(CurrentCredits(), 500);
    EXPECT_TRUE(IsShown(game, "reception_site.Honeymoon_upgrade0"));
    EXPECT_EQ(Petalwick::GetCurrentProfileInfo()->GetHoneymoonSceneName(), u"santarini_scene_1");
    EXPECT_EQ(StripButtons(game), (std::vector<std::string>{"Big_Preview_b3", "Tables", "Arch", "Music"}));
}

// At the last visit "done" asks to begin the wedding, whether the player bought something or
// confirmed leaving without. The wedding closes the shop: the march plays, the strip shows only
// what was bought, the panel's ways out are off, the fireworks bought go off, and the scene is
// won; its message leads back to the map, and all of it is in the store after a restart.
TEST(ShopWeddingPlayTest, TheWeddingBeginsOnConfirmation)
{
    struct Case {
        const char* what;
        bool buyFireworks;
    };
    for (const Case& test : {Case{"with the fireworks bought", true}, Case{"with nothing bought", false}}) {
        SCOPED_TRACE(test.what);
        KavellTest::TempFolder user;
        {
            GameDriver game(user.Path());
            SeedLastVisit(game, 1000);
            ASSERT_TRUE(game.StartOnMap());
            ASSERT_TRUE(EnterShopScene(game, u"reception_site_scene_24"));
            if (test.buyFireworks) {
                ASSERT_TRUE(OpenPopupOf(game, "FireWorks", kBuyPopup));
                ASSERT_TRUE(PressAndWaitGone(game, kBuyPopup, "BuyButton"));
            }
            ASSERT_TRUE(game.ClickCentre(std::string(kShopPanel) + ".done_bttn"));
            if (!test.buyFireworks) {
                ASSERT_TRUE(game.AnswerScreen("Game_ConfirmReceptionDialog"));
            }
            ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen(kConfirmEnd); }, 120));
            EXPECT_EQ(ShownText(game, std::string(kConfirmEnd) + ".title"), "Start the wedding?");
            EXPECT_EQ(game.BoardState(), Petalwick::Board::kPlaying);
            ASSERT_TRUE(PressAndWaitGone(game, kConfirmEnd, "okButton"));
            EXPECT_EQ(game.BoardState(), Petalwick::Board::kWon);
            EXPECT_TRUE(KavellEngine::Audio::Get()->IsSoundPlaying(String(Petalwick::MusicMgr::kWeddingMarch)));
            EXPECT_TRUE(StripButtons(game).empty());
            EXPECT_EQ(FrameOf(game, kStrip), 2u);
            EXPECT_FALSE(IsEnabled(game, std::string(kShopPanel) + ".done_bttn"));
            EXPECT_FALSE(IsEnabled(game, std::string(kShopPanel) + ".map_bttn"));
            const uint32_t fireworks = test.buyFireworks ? 1u : 0u;
            EXPECT_EQ(FrameOf(game, "reception_site._particles"), fireworks);
            EXPECT_EQ(FrameOf(game, "reception_site.particles_fog"), fireworks);
            EXPECT_EQ(CurrentCredits(), test.buyFireworks ? 800 : 1000);
            ASSERT_TRUE(LeaveWonScene(game));
            const auto store = game.ReadStore();
            KavellTest::StoreView view(store.get());
            EXPECT_EQ(view.SceneMember("Ann", kLastVisit, "m_Status"), "3");
            game.Close();
        }
        GameDriver again(user.Path());
        ASSERT_TRUE(again.StartOnMap());
        EXPECT_EQ(Bought(u"FireWorks").IsValid(), test.buyFireworks);
        EXPECT_EQ(CurrentCredits(), test.buyFireworks ? 800 : 1000);
    }
}

// "No" to the wedding goes back to the shop, still open for business.
TEST_F(ShopWeddingTest, NotYetGoesBackToTheShop)
{
    ASSERT_TRUE(Enter(1000));
    ASSERT_TRUE(game.ClickCentre(std::string(kShopPanel) + ".done_bttn"));
    ASSERT_TRUE(game.AnswerScreen("Game_ConfirmReceptionDialog"));
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen(kConfirmEnd); }, 120));
    ASSERT_TRUE(PressAndWaitGone(game, kConfirmEnd, "cancelButton"));
    game.Step();
    EXPECT_TRUE(game.BoardPlays());
    EXPECT_TRUE(IsEnabled(game, std::string(kShopPanel) + ".done_bttn"));
    EXPECT_FALSE(StripButtons(game).empty());
    EXPECT_FALSE(KavellEngine::Audio::Get()->IsSoundPlaying(String(Petalwick::MusicMgr::kWeddingMarch)));
    EXPECT_TRUE(OpenPopupOf(game, "Honeymoon", kBuyPopup));
}

// The fireworks bought light the sky of the reception that only shows what was bought; without
// them the sky stays dark.
TEST(ShopFireworksTest, TheFireworksBoughtLightTheLastReception)
{
    for (const bool bought : {true, false}) {
        SCOPED_TRACE(bought);
        KavellTest::TempFolder user;
        GameDriver game(user.Path());
        game.SeedStore({{.name = "Ann", .level = 6, .credits = 100, .tutorialBalloons = false}}, "Ann");
        ASSERT_TRUE(game.StartOnMap());
        if (bought) {
            Petalwick::GetCurrentProfileInfo()->m_ShopInfo.SetBuyStatus(String(u"FireWorks"), 0, -1, 0, 0);
        }
        ASSERT_TRUE(EnterShopScene(game, u"reception_site_scene_27"));
        EXPECT_EQ(FrameOf(game, "reception_site._particles"), bought ? 1u : 0u);
        EXPECT_EQ(FrameOf(game, "reception_site.particles_fog"), bought ? 1u : 0u);
        EXPECT_EQ(IsShown(game, "reception_site.FireWorks_upgrade0"), bought);
    }
}

// The wedding under the fireworks bought: the bursts and their glow over the garden, the
// fireworks and the honeymoon's luggage standing there, the strip showing only what was bought
// and the end-of-scene message over it all.
TEST(GameGoldenWeddingTest, TheWeddingUnderTheFireworks)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    SeedLastVisit(game, 1000);
    ASSERT_TRUE(game.StartOnMap());
    ASSERT_TRUE(EnterShopScene(game, u"reception_site_scene_24"));
    for (const char* key : {"FireWorks", "Honeymoon"}) {
        ASSERT_TRUE(OpenPopupOf(game, key, kBuyPopup));
        ASSERT_TRUE(PressAndWaitGone(game, kBuyPopup, "BuyButton"));
        const std::string sparkles = std::string("reception_site.") + key + "_upgrade0_effects_todel";
        ASSERT_TRUE(game.StepUntil([&] { return game.Find(sparkles) == nullptr; }, 400));
    }
    ASSERT_TRUE(game.ClickCentre(std::string(kShopPanel) + ".done_bttn"));
    ASSERT_TRUE(game.AnswerScreen("Game_ConfirmReceptionEnd"));
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.scene_complete_message"); }, 120));
    game.MoveMouse(1010, 740);
    game.Step(30);
    const GameDriver::Frame frame = game.Capture();

    const SampleImage sky("reception_site/images/reception_fireworks_sky.png");
    const SampleImage rockets("reception_site/images/reception_fireworks.png");
    const SampleImage luggage("reception_site/images/reception_honeymoon.png");
    const SampleImage room("reception_site/images/reception_room.png");
    CheckPixels(frame, {
        {1000, 740, Rgb(room.At(1000, 740)), "the garden"},
        {200 + 160, 60 + 110, Rgb(sky.At(160, 110)), "the heart of the first burst"},
        {215 + 91, 400 + 80, Rgb(rockets.At(91, 80)), "the blue rocket"},
        {700 + 30, 500 + 90, Rgb(luggage.At(30, 90)), "the suitcase"},
    });
    if (::testing::Test::HasFailure()) {
        return;
    }
    MatchGolden(frame, "wedding_golden.png");
}
