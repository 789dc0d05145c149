#include <gtest/gtest.h>

#include "engine/effects/EffectLibrary.h"
#include "engine/render/Audio.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/UserInterface.h"
#include "engine/scene/Slider.h"
#include "game/minigames/BaIItemButton.h"
#include "game/minigames/BuildAnItemPannel.h"
#include "game/minigames/BuyPopup.h"
#include "game/scenes/Board.h"
#include "game/shell/MusicMgr.h"
#include "tests/game/minigames/ShopPlay.h"
#include "tests/support/StoreView.h"
#include "tests/support/TempFolder.h"

using KavellEngine::String;
using KavellTest::GameDriver;

namespace {

using namespace KavellTest;

class ShopPlayTest : public ::testing::Test {
protected:
    bool Enter(int32_t credits)
    {
        game.SeedStore({{.name = "Ann", .level = kShopLevel, .credits = credits, .tutorialBalloons = false}}, "Ann");
        return EnterShop(game);
    }

    Petalwick::BuildAnItemPannel* Panel() const
    {
        return dynamic_cast<Petalwick::BuildAnItemPannel*>(game.GetBoard()->GetPanel());
    }
    int32_t Credits() const { return Petalwick::GetCurrentProfileInfo()->m_Credits; }
    std::string ShownMoney() { return GameDriver::ShownNumber(game.Find(std::string(kShopPanel) + ".top.money_panel.money")); }

    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
};

} // namespace

// The shop opens with the strip of what is for sale: the cake first, then the upgrade items in
// the scene's order; the static tables stand in the scene already, the rest waits to be bought.
TEST_F(ShopPlayTest, TheShopListsWhatIsForSale)
{
    ASSERT_TRUE(Enter(1000));
    EXPECT_EQ(game.GetBoard()->GetScene()->m_Name, u"reception_site_scene_1");
    const auto* strip = game.FindMovie(kStrip);
    ASSERT_NE(strip, nullptr);
    std::vector<std::string> buttons;
    for (const KavellEngine::Instance_Base* child : strip->GetChildren()) {
        buttons.push_back(child->GetName().ToUtf8());
        EXPECT_EQ(child->GetY(), 170.0f * static_cast<float>(buttons.size() - 1)) << buttons.back();
    }
    EXPECT_EQ(buttons, (std::vector<std::string>{"Big_Preview_b3", "Tables", "Arch", "Music"}));
    EXPECT_EQ(ShownText(game, StripButton("Arch") + ".Item name"), "Flower arch");
    EXPECT_EQ(ShownText(game, StripButton("Arch") + ".Cost"), "$120");
    EXPECT_EQ(ShownText(game, StripButton("Tables") + ".Cost"), "$40");
    EXPECT_EQ(ShownText(game, StripButton("Big_Preview_b3") + ".Cost"), "");
    EXPECT_TRUE(IsShown(game, "reception_site.Tables_upgrade0"));
    EXPECT_FALSE(IsShown(game, "reception_site.Tables_upgrade1"));
    EXPECT_FALSE(IsShown(game, "reception_site.Arch_upgrade0"));
    EXPECT_FALSE(IsShown(game, "reception_site.Big_Preview_b3"));
    EXPECT_EQ(Bought(u"Tables").m_num1, 0);
    // Four buttons do not fit the window: the scroll bar shows; the shop has no clock.
    EXPECT_TRUE(IsShown(game, std::string(kShopPanel) + ".Slider"));
    EXPECT_FALSE(IsShown(game, std::string(kShopPanel) + ".top.time_panel"));
    EXPECT_FALSE(IsShown(game, std::string(kShopPanel) + ".map_bttn"));
    EXPECT_EQ(ShownMoney(), "  1,000");
}

// The arch is bought stage by stage: the item, then its roses, then its ribbons. Each purchase
// takes its price and shows it at once; the item comes under sparkles; appending stages stay,
// a replacing stage takes the place of the one before; once the last is bought the arch's
// button is gone.
TEST_F(ShopPlayTest, BuyingTheArchStageByStage)
{
    ASSERT_TRUE(Enter(1000));
    struct Stage {
        const char* button;
        int32_t price;
        bool arch;
        bool roses;
        bool ribbons;
    };
    const Stage stages[] = {
        {"BuyButton", 120, true, false, false},
        {"UpgradeButton", 60, true, true, false},
        {"UpgradeButton", 90, true, false, true},
    };
    int32_t credits = 1000;
    for (int32_t stage = 0; stage < 3; ++stage) {
        SCOPED_TRACE(stage);
        const Stage& expected = stages[stage];
        ASSERT_TRUE(OpenPopupOf(game, "Arch", kBuyPopup));
        const auto* popup = dynamic_cast<const Petalwick::BuyPopup*>(game.Find(kBuyPopup));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetPrice(), expected.price);
        EXPECT_EQ(ShownText(game, std::string(kBuyPopup) + ".Cost"), "Cost: $" + std::to_string(expected.price));
        EXPECT_EQ(ShownText(game, std::string(kBuyPopup) + ".Item name"), "A flower arch");
        const std::string other = std::string(expected.button) == "BuyButton" ? "UpgradeButton" : "BuyButton";
        EXPECT_TRUE(IsShown(game, std::string(kBuyPopup) + "." + expected.button));
        EXPECT_FALSE(IsShown(game, std::string(kBuyPopup) + "." + other));
        ASSERT_TRUE(PressAndWaitGone(game, kBuyPopup, expected.button));
        credits -= expected.price;
        EXPECT_EQ(Credits(), credits);
        EXPECT_EQ(Bought(u"Arch").m_num1, stage);
        EXPECT_EQ(IsShown(game, "reception_site.Arch_upgrade0"), expected.arch);
        EXPECT_EQ(IsShown(game, "reception_site.Arch_upgrade1"), expected.roses);
        EXPECT_EQ(IsShown(game, "reception_site.Arch_upgrade2"), expected.ribbons);
        EXPECT_TRUE(KavellEngine::Audio::Get()->IsSoundPlaying(String(u"ui_24_item_or_new_upgrade_appears_in_scene")));
        EXPECT_TRUE(Panel()->IsDone());
        game.Step();
    }
    EXPECT_EQ(ShownMoney(), "   730");
    // The stage that first came into view did so under the sparkles, whose layers go with them.
    EXPECT_EQ(game.Find(StripButton("Arch")), nullptr);
    ASSERT_TRUE(game.StepUntil([&] { return game.Find("reception_site.Arch_upgrade2_effects_todel") == nullptr; }, 300));
    EXPECT_EQ(game.Find("reception_site.Arch_upgrade2_mask_todel"), nullptr);
    EXPECT_EQ(game.Find("reception_site.Arch_upgrade2_clear_todel"), nullptr);
}

// The arch's first sparkles: a grid of 8 by 7 effects between the object's mask and its
// clearing layer, which all go once the last sparkle has died.
TEST_F(ShopPlayTest, ABoughtThingAppearsUnderSparkles)
{
    ASSERT_TRUE(Enter(1000));
    ASSERT_TRUE(OpenPopupOf(game, "Arch", kBuyPopup));
    ASSERT_TRUE(PressAndWaitGone(game, kBuyPopup, "BuyButton"));
    const auto* board = game.GetBoard();
    const auto* effects = game.FindMovie("reception_site.Arch_upgrade0_effects_todel");
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->GetChildren().size(), 56u);
    EXPECT_NE(game.Find("reception_site.Arch_upgrade0_effects_todel.Arch_upgrade0_7_6"), nullptr);
    std::vector<std::string> order;
    for (const KavellEngine::Instance_Base* child : const_cast<Petalwick::Board*>(board)->GetDrawOrder()) {
        const std::string name = child->GetName().ToUtf8();
        if (name.rfind("Arch_upgrade0", 0) == 0) {
            order.push_back(name);
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Arch_upgrade0", "Arch_upgrade0_mask_todel", "Arch_upgrade0_effects_todel",
                                               "Arch_upgrade0_clear_todel"}));
    ASSERT_TRUE(game.StepUntil([&] { return game.Find("reception_site.Arch_upgrade0_effects_todel") == nullptr; }, 300));
    EXPECT_EQ(game.Find("reception_site.Arch_upgrade0_mask_todel"), nullptr);
    EXPECT_EQ(game.Find("reception_site.Arch_upgrade0_clear_todel"), nullptr);
    EXPECT_TRUE(IsShown(game, "reception_site.Arch_upgrade0"));
}

// A static item stands there from the start: only its upgrade is sold, as a first purchase, and
// it brings its sibling with it.
TEST_F(ShopPlayTest, TheStaticTablesSellOnlyTheirFlowers)
{
    ASSERT_TRUE(Enter(1000));
    const auto* mark = game.FindMovie(StripButton("Tables") + ".CreateBtn.create_buy");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->GetFrame(), 1u);
    ASSERT_TRUE(OpenPopupOf(game, "Tables", kBuyPopup));
    EXPECT_TRUE(IsShown(game, std::string(kBuyPopup) + ".BuyButton"));
    EXPECT_FALSE(IsShown(game, std::string(kBuyPopup) + ".UpgradeButton"));
    ASSERT_TRUE(PressAndWaitGone(game, kBuyPopup, "BuyButton"));
    EXPECT_EQ(Credits(), 960);
    EXPECT_EQ(Bought(u"Tables").m_num1, 1);
    EXPECT_TRUE(IsShown(game, "reception_site.Tables_upgrade0"));
    EXPECT_TRUE(IsShown(game, "reception_site.Tables_upgrade1"));
    EXPECT_TRUE(IsShown(game, "reception_site.Tables_upgrade1_1"));
    EXPECT_EQ(game.Find(StripButton("Tables")), nullptr);
}

// Without the money for it nothing is sold: the offered button is off, and a purchase forced
// through it anyway takes nothing and stores nothing.
TEST_F(ShopPlayTest, APurchaseThePlayerCannotPayIsRefused)
{
    ASSERT_TRUE(Enter(100));
    ASSERT_TRUE(OpenPopupOf(game, "Arch", kBuyPopup));
    auto* buy = dynamic_cast<KavellEngine::Button*>(game.Find(std::string(kBuyPopup) + ".BuyButton"));
    ASSERT_NE(buy, nullptr);
    EXPECT_FALSE(buy->GetEnabled());
    buy->SetEnabled(true);
    ASSERT_TRUE(PressAndWaitGone(game, kBuyPopup, "BuyButton"));
    EXPECT_EQ(Credits(), 100);
    EXPECT_FALSE(Bought(u"Arch").IsValid());
    EXPECT_FALSE(IsShown(game, "reception_site.Arch_upgrade0"));
    EXPECT_FALSE(Panel()->IsDone());
    EXPECT_NE(game.Find(StripButton("Arch")), nullptr);
}

// The cake is configurable: its popup opens at the item's own price, each arrow steps its part's
// option round the options sold at this level, and the price adds what each changed option
// costs. Bought, the cake shows in the scene as chosen; opened again, the options bought cost
// nothing and read "Current".
TEST_F(ShopPlayTest, TheCakesOptionsShowTheirPricesAndWrap)
{
    ASSERT_TRUE(Enter(1000));
    ASSERT_TRUE(OpenPopupOf(game, "Big_Preview_b3", kBuildPopup));
    const auto* popup = dynamic_cast<const Petalwick::BuyPopup*>(game.Find(kBuildPopup));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetPrice(), 100);
    EXPECT_EQ(ShownText(game, std::string(kBuildPopup) + ".Your money"), "Your money: $1000");
    const std::string first = std::string(kBuildPopup) + ".BaIOption";
    const std::string second = std::string(kBuildPopup) + ".BaIOption1";
    struct Press {
        const std::string* box;
        const char* arrow;
        int32_t option1;
        int32_t option2;
        int32_t price;
    };
    // Track 1 has three options at level 2; track 2 only two (its third comes at level 3).
    const Press presses[] = {
        {&first, "RightButton", 1, 0, 130},  {&first, "RightButton", 2, 0, 150}, {&first, "RightButton", 0, 0, 100},
        {&first, "LeftButton", 2, 0, 150},   {&second, "LeftButton", 2, 1, 170}, {&second, "RightButton", 2, 0, 150},
        {&second, "RightButton", 2, 1, 170},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(*press.box + " " + press.arrow);
        ASSERT_TRUE(game.ClickCentre(*press.box + "." + press.arrow));
        game.Step();
        EXPECT_EQ(popup->GetPrice(), press.price);
        EXPECT_EQ(ShownText(game, std::string(kBuildPopup) + ".Cost"), "Cost: $" + std::to_string(press.price));
        EXPECT_EQ(game.FindMovie(first + ".BaI_Upgrade_Preview.Big_Preview_b3.BOTTOM_Big")->GetFrame(),
                  static_cast<uint32_t>(press.option1));
        EXPECT_EQ(game.FindMovie(second + ".BaI_Upgrade_Preview.Big_Preview_b3.TOP_Big")->GetFrame(),
                  static_cast<uint32_t>(press.option2));
        EXPECT_EQ(game.FindMovie(std::string(kBuildPopup) + ".BaI_Big_Preview.Big_Preview_b3.TOP_Big")->GetFrame(),
                  static_cast<uint32_t>(press.option2));
    }
    EXPECT_TRUE(KavellEngine::Audio::Get()->IsSoundPlaying(String(u"ui_36_on_change_upgrade")));
    EXPECT_EQ(ShownText(game, first + ".Cost"), "Cost: $50");
    EXPECT_EQ(ShownText(game, second + ".Cost"), "Cost: $20");
    ASSERT_TRUE(PressAndWaitGone(game, kBuildPopup, "BuyButton"));
    EXPECT_EQ(Credits(), 830);
    EXPECT_EQ(Bought(u"Big_Preview_b3").m_num1, 2);
    EXPECT_EQ(Bought(u"Big_Preview_b3").m_num2, 1);
    EXPECT_TRUE(IsShown(game, "reception_site.Big_Preview_b3"));
    EXPECT_EQ(game.FindMovie("reception_site.Big_Preview_b3.BOTTOM_Big")->GetFrame(), 2u);
    EXPECT_EQ(game.FindMovie("reception_site.Big_Preview_b3.TOP_Big")->GetFrame(), 1u);
    // The cake stands on the table's edge.
    const KavellEngine::Instance_Base* cake = game.Find("reception_site.Big_Preview_b3");
    EXPECT_FLOAT_EQ(cake->GetY(), 625.0f - const_cast<KavellEngine::Instance_Base*>(cake)->GetHeight());

    ASSERT_TRUE(OpenPopupOf(game, "Big_Preview_b3", kBuildPopup));
    popup = dynamic_cast<const Petalwick::BuyPopup*>(game.Find(kBuildPopup));
    EXPECT_EQ(popup->GetPrice(), 0);
    EXPECT_EQ(ShownText(game, first + ".Cost"), "Current");
    EXPECT_EQ(ShownText(game, second + ".Cost"), "Current");
    ASSERT_TRUE(game.ClickCentre(second + ".LeftButton"));
    game.Step();
    EXPECT_EQ(popup->GetPrice(), 0);
    ASSERT_TRUE(PressAndWaitGone(game, kBuildPopup, "cancelButton"));
    EXPECT_EQ(Bought(u"Big_Preview_b3").m_num2, 1);
}

// What was bought is saved with the profile when the player leaves the shop, and is there after
// a restart: the objects stand in the scene, the money stays spent, and only what is left is
// offered.
TEST_F(ShopPlayTest, PurchasesSurviveARestart)
{
    ASSERT_TRUE(Enter(1000));
    ASSERT_TRUE(OpenPopupOf(game, "Arch", kBuyPopup));
    ASSERT_TRUE(PressAndWaitGone(game, kBuyPopup, "BuyButton"));
    ASSERT_TRUE(OpenPopupOf(game, "Big_Preview_b3", kBuildPopup));
    ASSERT_TRUE(game.ClickCentre(std::string(kBuildPopup) + ".BaIOption.RightButton"));
    game.Step();
    ASSERT_TRUE(PressAndWaitGone(game, kBuildPopup, "BuyButton"));
    EXPECT_EQ(Credits(), 750);
    // Done after a purchase wins the scene and offers the map.
    ASSERT_TRUE(game.ClickCentre(std::string(kShopPanel) + ".done_bttn"));
    game.Step();
    EXPECT_TRUE(IsShown(game, std::string(kShopPanel) + ".map_bttn"));
    EXPECT_FALSE(IsShown(game, std::string(kShopPanel) + ".done_bttn"));
    EXPECT_EQ(game.BoardState(), Petalwick::Board::kWon);
    ASSERT_TRUE(game.ClickCentre(std::string(kShopPanel) + ".map_bttn"));
    ASSERT_TRUE(game.StepUntil([&] { return game.MapRuns(); }, 300));
    {
        const auto store = game.ReadStore();
        KavellTest::StoreView view(store.get());
        EXPECT_EQ(view.SceneMember("Ann", "reception_site_scene_1", "m_Status"), "3");
    }
    game.Close();

    GameDriver again(user.Path());
    ASSERT_TRUE(again.StartOnMap());
    EXPECT_EQ(Credits(), 750);
    EXPECT_EQ(Bought(u"Arch").m_num1, 0);
    EXPECT_EQ(Bought(u"Big_Preview_b3").m_num1, 1);
    EXPECT_EQ(Bought(u"Big_Preview_b3").m_num2, 0);
    EXPECT_EQ(Bought(u"Tables").m_num1, 0);
    // Once the rest of the level and the levels after it are won, the last level's reception
    // shows what was bought, and opens the album.
    for (int level = 3; level <= 6; ++level) {
        again.Console("map.winlevel");
        ASSERT_TRUE(again.StepUntil([&] { return Petalwick::GetCurrentProfileInfo()->m_CurrentLevelNumber == level; }, 300));
    }
    ASSERT_TRUE(again.EnterScene("reception"));
    EXPECT_EQ(again.GetBoard()->GetScene()->m_Name, u"reception_site_scene_27");
    EXPECT_TRUE(IsShown(again, "reception_site.Arch_upgrade0"));
    EXPECT_FALSE(IsShown(again, "reception_site.Arch_upgrade1"));
    EXPECT_TRUE(IsShown(again, "reception_site.Tables_upgrade0"));
    EXPECT_TRUE(IsShown(again, "reception_site.Big_Preview_b3"));
    EXPECT_EQ(again.FindMovie("reception_site.Big_Preview_b3.BOTTOM_Big")->GetFrame(), 1u);
    for (const KavellEngine::Instance_Base* child : again.FindMovie(kStrip)->GetChildren()) {
        EXPECT_EQ(dynamic_cast<const Petalwick::BaIItemButton*>(child), nullptr) << child->GetName().ToUtf8();
    }
    EXPECT_EQ(again.FindMovie(kStrip)->GetFrame(), 2u);
    ASSERT_TRUE(again.StepUntil([&] { return again.IsScreenOpen("_dialogs.Album Open_p1"); }, 600));
    // Its first page shows the cake as it was bought.
    const auto* albumCake = again.FindMovie("_dialogs.Album Open_p1.pages.Frames.Big_Preview_b3.BOTTOM_Big");
    ASSERT_NE(albumCake, nullptr);
    EXPECT_EQ(albumCake->GetFrame(), 1u);
}

// "Done" before anything was bought asks whether to leave the shop: "no" goes back to the shop
// as it was, "yes" wins the visit and offers the way to the map.
TEST(ShopLeaveTest, LeavingWithoutBuyingAsksFirst)
{
    struct Case {
        const char* button;
        bool leaves;
    };
    for (const Case& test : {Case{"cancelButton", false}, Case{"okButton", true}}) {
        SCOPED_TRACE(test.button);
        KavellTest::TempFolder folder;
        GameDriver play(folder.Path());
        play.SeedStore({{.name = "Ann", .level = kShopLevel, .credits = 1000, .tutorialBalloons = false}}, "Ann");
        ASSERT_TRUE(EnterShop(play));
        constexpr char kDialog[] = "_dialogs.Game_ConfirmReceptionDialog";
        ASSERT_TRUE(play.ClickCentre(std::string(kShopPanel) + ".done_bttn"));
        ASSERT_TRUE(play.StepUntil([&] { return play.IsScreenOpen(kDialog); }, 120));
        EXPECT_EQ(ShownText(play, std::string(kDialog) + ".title"), "Leave the shop?");
        ASSERT_TRUE(PressAndWaitGone(play, kDialog, test.button));
        play.Step();
        EXPECT_EQ(play.BoardState(), test.leaves ? Petalwick::Board::kWon : Petalwick::Board::kPlaying);
        EXPECT_EQ(IsShown(play, std::string(kShopPanel) + ".map_bttn"), test.leaves);
        EXPECT_EQ(IsShown(play, std::string(kShopPanel) + ".done_bttn"), !test.leaves);
        EXPECT_EQ(Petalwick::GetCurrentProfileInfo()->m_Credits, 1000);
        if (test.leaves) {
            ASSERT_TRUE(play.ClickCentre(std::string(kShopPanel) + ".map_bttn"));
            EXPECT_TRUE(play.StepUntil([&] { return play.MapRuns(); }, 300));
        } else {
            // The shop is still open for business.
            EXPECT_TRUE(OpenPopupOf(play, "Arch", kBuyPopup));
        }
    }
}

// The planner's call in the shop ends the visit the same way: the scene is won and the map
// button takes the place of "done".
TEST_F(ShopPlayTest, TheReceptionsCallEndsTheVisit)
{
    ASSERT_TRUE(Enter(1000));
    constexpr char kCall[] = "_dialogs.reception_phone_popup";
    game.GetBoard()->ShowMessageScreen(String(u"reception_phone_popup"));
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen(kCall); }, 120));
    EXPECT_EQ(game.BoardState(), Petalwick::Board::kPaused);
    // The first press takes the call, the second hangs up.
    ASSERT_TRUE(game.ClickCentre(std::string(kCall) + ".reception_phone_OK_bttn"));
    game.Step(2);
    ASSERT_TRUE(game.IsScreenOpen(kCall));
    ASSERT_TRUE(PressAndWaitGone(game, kCall, "reception_phone_OK_bttn"));
    game.Step();
    EXPECT_EQ(game.BoardState(), Petalwick::Board::kWon);
    EXPECT_TRUE(IsShown(game, std::string(kShopPanel) + ".map_bttn"));
    EXPECT_FALSE(IsShown(game, std::string(kShopPanel) + ".done_bttn"));
    EXPECT_EQ(game.GetBoard()->GetOpenDialogs(), 0);
}

// The band bought plays again once the album of the last reception is closed over its march.
TEST_F(ShopPlayTest, ClosingTheAlbumBringsTheBandBack)
{
    game.SeedStore({{.name = "Ann", .level = 6, .credits = 1000, .tutorialBalloons = false}}, "Ann");
    ASSERT_TRUE(game.StartOnMap());
    Petalwick::GetCurrentProfileInfo()->m_ShopInfo.SetBuyStatus(String(u"Music"), 0, -1, 0, 0);
    ASSERT_TRUE(game.EnterScene("reception"));
    constexpr char kAlbum[] = "_dialogs.Album Open_p1";
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen(kAlbum); }, 600));
    const auto playingTracks = [] {
        int playing = 0;
        for (const char16_t* track : Petalwick::MusicMgr::kReceptionTracks) {
            playing += KavellEngine::Audio::Get()->IsSoundPlaying(String(track)) ? 1 : 0;
        }
        return playing;
    };
    // The band is silenced while the album is looked at.
    Petalwick::MusicMgr::Get()->FadeOutReceptionTracks();
    ASSERT_TRUE(game.StepUntil([&] { return playingTracks() == 0; }, 120));
    ASSERT_TRUE(game.ClickCentre(std::string(kAlbum) + ".Close_btn"));
    game.Step();
    EXPECT_EQ(playingTracks(), 1);
}

// What the shop's code asks the data for by name is there once a shop scene is open.
TEST_F(ShopPlayTest, EveryNameTheShopLooksUpExists)
{
    ASSERT_TRUE(Enter(1000));
    const KavellEngine::DefinitionLibrary& library = *KavellEngine::UserInterface::Get()->GetDefinitionLibrary();
    for (const char16_t* name : {u"Hud_BaI", u"ItemButton_BaI", u"ItemButton_create_BaI", u"Buy_Popup_BaI", u"BaI_Popup_BaI",
                                 u"Game_EmptyReceptionBalloon", u"Game_ConfirmReceptionDialog", u"Big_Preview_b3"}) {
        EXPECT_NE(KavellEngine::FindDefinition(String(name), -1, library), nullptr) << String(name).ToUtf8();
    }
    for (const char16_t* sound : {u"ui_24_item_or_new_upgrade_appears_in_scene", u"ui_36_on_change_upgrade"}) {
        EXPECT_TRUE(KavellEngine::Audio::Get()->HasSound(String(sound))) << String(sound).ToUtf8();
    }
    EXPECT_TRUE(KavellEngine::EffectLibrary::Get()->LoadEffect(String(u"kvr3_cards_3")));
}

// The band's button lies below the strip's window: the scroll bar brings it up, and buying the
// band starts one of the reception's tracks.
TEST_F(ShopPlayTest, TheStripScrollsToTheBandWhoseMusicPlays)
{
    ASSERT_TRUE(Enter(1000));
    const KavellEngine::Instance_Base* strip = game.Find(kStrip);
    const float rest = strip->GetY();
    auto* slider = dynamic_cast<KavellEngine::ISlider*>(game.Find(std::string(kShopPanel) + ".Slider"));
    ASSERT_NE(slider, nullptr);
    const KavellEngine::Instance_Base* knob = game.Find(std::string(kShopPanel) + ".Slider._handle");
    ASSERT_NE(knob, nullptr);
    game.Drag(178, static_cast<int>(knob->GetY()) + 160, 178, 720);
    game.Step(2);
    EXPECT_FLOAT_EQ(slider->GetValue(), 100.0f);
    // Four buttons 170 apart, the last one 160 high, in a window of 520, with a margin of 20.
    EXPECT_FLOAT_EQ(strip->GetY(), rest + (520.0f - (3 * 170.0f + 160.0f)) - 20.0f);
    ASSERT_TRUE(OpenPopupOf(game, "Music", kBuyPopup));
    ASSERT_TRUE(PressAndWaitGone(game, kBuyPopup, "BuyButton"));
    EXPECT_EQ(Credits(), 850);
    EXPECT_TRUE(IsShown(game, "reception_site.Music_upgrade0"));
    int playing = 0;
    for (const char16_t* track : Petalwick::MusicMgr::kReceptionTracks) {
        playing += KavellEngine::Audio::Get()->IsSoundPlaying(String(track)) ? 1 : 0;
    }
    EXPECT_EQ(playing, 1);
}

// What the price list gives no price is not for sale: without the list nothing is, and an item
// listed without its cost is passed over while the others are offered.
TEST(ShopPriceListTest, NoPriceNoOffer)
{
    struct Case {
        const char* what;
        std::vector<std::string> leaveOut;
        std::vector<GameDriver::DataEntry> extra;
        std::vector<std::string> buttons;
    };
    const Case cases[] = {
        {"no price list", {"input/BuildAnItem.xml"}, {}, {}},
        {"the arch without its price",
         {},
         {{"input/BuildAnItem.xml", std::string(KAVELL_TEST_FIXTURES) + "/game/shop/BuildAnItem.xml"}},
         {"Music"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        KavellTest::TempFolder user;
        GameDriver game(user.Path(), test.leaveOut, test.extra);
        game.SeedStore({{.name = "Ann", .level = kShopLevel, .credits = 1000, .tutorialBalloons = false}}, "Ann");
        ASSERT_TRUE(EnterShop(game));
        std::vector<std::string> buttons;
        for (const KavellEngine::Instance_Base* child : game.FindMovie(kStrip)->GetChildren()) {
            if (dynamic_cast<const Petalwick::BaIItemButton*>(child)) {
                buttons.push_back(child->GetName().ToUtf8());
            }
        }
        EXPECT_EQ(buttons, test.buttons);
        EXPECT_FALSE(IsShown(game, "reception_site.Arch_upgrade0"));
        EXPECT_FALSE(IsShown(game, "reception_site.Big_Preview_b3"));
        // An empty shop says so in its strip.
        EXPECT_EQ(game.FindMovie(kStrip)->GetFrame(), test.buttons.empty() ? 1u : 0u);
    }
}
