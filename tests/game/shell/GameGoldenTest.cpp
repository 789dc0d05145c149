#include <gtest/gtest.h>

#include <string>

#include "tests/game/scenes/ScenePlay.h"
#include "tests/support/ColourChecks.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/RandomState.h"
#include "tests/support/TempFolder.h"

// The map, the profile dialog, the main menu, the options and a scene in play as a player sees
// them, drawn headless on the software device from a driven game over the sample data, checked at
// hand-reasoned pixels and against their golden images
// (KAVELL_WRITE_GOLDEN=1 build/release/tests/kavell_tests --gtest_filter='GameGoldenTest.*' makes
// them again).

using KavellTest::GameDriver;

namespace {

using KavellTest::CheckPixels;
using KavellTest::MatchGolden;
using KavellTest::Rgb;
using KavellTest::SampleImage;

class GameGoldenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.SeedStore({{.name = "Ann", .credits = 1234}, {.name = "Cleo"}}, "Ann");
        ASSERT_TRUE(game.StartOnMap());
        // Away from everything that answers the pointer.
        game.MoveMouse(1010, 740);
    }

    // Clicks the button and waits until the screen has opened, the pointer away from it all.
    void OpenScreen(const std::string& button, const std::string& screen)
    {
        ASSERT_TRUE(game.ClickCentre(button));
        game.MoveMouse(1010, 740);
        ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen(screen); }, 60));
        game.Step(20);
    }

    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
};

} // namespace

// The map at level 1: the HUD with the money, the dice and the clock, both views lit, the
// town's name faded in, the animations on their way.
TEST_F(GameGoldenTest, TheMap)
{
    game.Step(40);
    const GameDriver::Frame frame = game.Capture();
    ASSERT_EQ(frame.width, GameDriver::kWidth);
    ASSERT_EQ(frame.height, GameDriver::kHeight);

    const SampleImage background("map/images/map_background.png");
    const SampleImage hud("map/images/map_hud.png");
    const SampleImage card("map/images/map_view.png");
    const SampleImage digits("map/images/map_digits.png");
    // The lobby's card lies at (176, 262); the first digit of the money at (64, 15) in the HUD.
    const uint32_t cardTexel = card.At(100, 60);
    const uint32_t digitTexel = digits.At(18 + 9, 15);
    // Both are partly see-through there, so the checks below see the blend.
    EXPECT_GT(cardTexel >> 24, 0u);
    EXPECT_LT(cardTexel >> 24, 255u);
    EXPECT_GT(digitTexel >> 24, 0u);
    CheckPixels(frame, {
        {1000, 740, Rgb(background.At(1000, 740)), "the map where nothing lies over it"},
        {30, 400, Rgb(background.At(30, 400)), "the map left of the lobby"},
        {600, 30, Rgb(hud.At(600, 30)), "the HUD's bar between its boxes and its buttons"},
        {276, 322, KavellTest::BlendOver(cardTexel, cardTexel >> 24, background.At(276, 322)), "the lobby's card over the map"},
        {64 + 9, 15 + 15, KavellTest::BlendOver(digitTexel, digitTexel >> 24, hud.At(64 + 9, 15 + 15)), "the 1 of 1234 over the HUD's box"},
    });
    if (HasFailure()) {
        return;
    }
    MatchGolden(frame, "map_golden.png");
}

// The profile dialog opened from the HUD over the darkened map: the two players, the current one
// chosen, four slots for new ones.
TEST_F(GameGoldenTest, TheProfileDialog)
{
    ASSERT_TRUE(game.ClickCentre("_dialogs.MapScreen.hud.newPlayer"));
    game.MoveMouse(1010, 740);
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.Menu_ProfileDialog"); }, 60));
    game.Step(20);
    const GameDriver::Frame frame = game.Capture();

    const SampleImage background("map/images/map_background.png");
    const SampleImage panel("ui/images/ui_dialog.png");
    const SampleImage dot("ui/images/ui_radio_dot.png");
    // The dialog is centred: (1024 - 560) / 2, (768 - 460) / 2. The modal backdrop is black at
    // half opacity, 127 of 255.
    constexpr int kLeft = 232;
    constexpr int kTop = 154;
    CheckPixels(frame, {
        {1000, 740, KavellTest::BlendOver(0x000000, 127, background.At(1000, 740)), "the map under the backdrop"},
        {kLeft + 28, kTop + 60, Rgb(panel.At(28, 60)), "the dialog's title band"},
        {kLeft + 520, kTop + 300, Rgb(panel.At(520, 300)), "the dialog's panel right of the slots"},
        {kLeft + 44 + 16, kTop + 99 + 16, Rgb(dot.At(16, 16)), "the dot of the current player's slot"},
    });
    if (HasFailure()) {
        return;
    }
    MatchGolden(frame, "profile_dialog_golden.png");
}

// The main menu opened from the HUD over the darkened map, centred: seven buttons, the players'
// among them enabled.
TEST_F(GameGoldenTest, TheMainMenu)
{
    OpenScreen("_dialogs.MapScreen.hud.mainMenu", "_dialogs.MainMenuDialog");
    const GameDriver::Frame frame = game.Capture();

    const SampleImage background("map/images/map_background.png");
    const SampleImage panel("ui/images/ui_menu_dialog.png");
    const SampleImage button("ui/images/ui_button.png");
    // The menu is centred: (1024 - 320) / 2, (768 - 520) / 2; its buttons at x 80, from y 92
    // one every 56 pixels, "Back" first and "Players" sixth.
    constexpr int kLeft = 352;
    constexpr int kTop = 124;
    CheckPixels(frame, {
        {1000, 740, KavellTest::BlendOver(0x000000, 127, background.At(1000, 740)), "the map under the backdrop"},
        {kLeft + 30, kTop + 60, Rgb(panel.At(30, 60)), "the menu's title band"},
        {kLeft + 160, kTop + 84, Rgb(panel.At(160, 84)), "the panel between the band and the buttons"},
        {kLeft + 80 + 20, kTop + 92 + 30, Rgb(button.At(20, 30)), "the Back button"},
        {kLeft + 80 + 20, kTop + 92 + 5 * 56 + 30, Rgb(button.At(20, 30)), "the Players button, enabled"},
    });
    if (HasFailure()) {
        return;
    }
    MatchGolden(frame, "main_menu_golden.png");
}

// The options over the main menu: full screen off, balloons and the message bar on, both volumes
// at the middle of their sliders. The options' own backdrop is clear, the menu's darkens the map.
TEST_F(GameGoldenTest, TheOptionsDialog)
{
    OpenScreen("_dialogs.MapScreen.hud.mainMenu", "_dialogs.MainMenuDialog");
    OpenScreen("_dialogs.MainMenuDialog.optionsButton", "_dialogs.OptionsDialog");
    const GameDriver::Frame frame = game.Capture();

    const SampleImage background("map/images/map_background.png");
    const SampleImage panel("ui/images/ui_dialog.png");
    const SampleImage box("ui/images/ui_check.png");
    const SampleImage tick("ui/images/ui_check_tick.png");
    const SampleImage track("ui/images/ui_slider_track.png");
    const SampleImage knob("ui/images/ui_slider_knob.png");
    // The dialog is centred at (232, 154); its check boxes at x 44 from y 92, one every 44
    // pixels; the music slider at (176, 278), its knob at half its travel: (320 - 28) / 2.
    constexpr int kLeft = 232;
    constexpr int kTop = 154;
    constexpr int kKnob = (320 - 28) / 2;
    CheckPixels(frame, {
        {1000, 740, KavellTest::BlendOver(0x000000, 127, background.At(1000, 740)), "the map under one backdrop"},
        {kLeft + 28, kTop + 60, Rgb(panel.At(28, 60)), "the dialog's title band"},
        {kLeft + 44 + 16, kTop + 92 + 16, Rgb(box.At(16, 16)), "full screen, not ticked"},
        {kLeft + 44 + 11, kTop + 92 + 2 * 44 + 20, Rgb(tick.At(11, 20)), "tutorial balloons, ticked"},
        {kLeft + 176 + 60, kTop + 278 + 18, Rgb(track.At(60, 18)), "the music slider's track"},
        {kLeft + 176 + kKnob + 14, kTop + 278 + 28, Rgb(knob.At(14, 28)), "the music slider's knob at the middle"},
    });
    if (HasFailure()) {
        return;
    }
    MatchGolden(frame, "options_dialog_golden.png");
}

// A scene in play: the find-list panel with its clock, money and list, one of the names found
// and greyed, and the lobby with its objects.
TEST_F(GameGoldenTest, ASceneInPlay)
{
    // The scene's list and its sparkles are drawn at random.
    KavellTest::SeedRandom(5);
    ASSERT_TRUE(game.EnterScene("lobby"));
    // A name of one item, which greys once found.
    const Petalwick::FindList& list = game.GetBoard()->GetScene()->m_FindList;
    size_t single = 0;
    while (single < list.size() && list[single]->m_IsGroup) {
        ++single;
    }
    ASSERT_TRUE(KavellTest::FindWanted(game, single).clicked);
    game.MoveMouse(1010, 20);
    // Past the found item's animation and sparkles.
    game.Step(120);
    const GameDriver::Frame frame = game.Capture();

    const SampleImage room("lobby/images/lobby_room.png");
    const SampleImage panel("ispypanel/images/ispy_panel.png");
    // The board lies at the origin and covers the screen; its panel takes the left 200 pixels.
    CheckPixels(frame, {
        {600, 20, Rgb(room.At(600, 20)), "the lobby's wall above its objects"},
        {1010, 500, Rgb(room.At(1010, 500)), "its floor right of the desk"},
        {185, 595, Rgb(panel.At(185, 595)), "the list's card under its rows"},
        {197, 400, Rgb(panel.At(197, 400)), "the panel's edge"},
    });
    if (HasFailure()) {
        return;
    }
    MatchGolden(frame, "scene_golden.png");
}

// The shop at the reception, with the arch bought and the popup of its first upgrade open: the
// garden and the arch in the scene, the strip of what is left for sale beside it, the popup
// over one backdrop.
TEST(GameGoldenShopTest, TheShopWithAnUpgradeOnOffer)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    game.SeedStore({{.name = "Ann", .level = 2, .credits = 1234, .tutorialBalloons = false}}, "Ann");
    ASSERT_TRUE(game.StartOnMap());
    ASSERT_TRUE(game.EnterScene("reception"));
    ASSERT_TRUE(game.ClickCentre("reception_site.Hud_BaI.ItemButtons.Arch.CreateBtn"));
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.Buy_Popup_BaI"); }, 120));
    ASSERT_TRUE(game.ClickCentre("_dialogs.Buy_Popup_BaI.BuyButton"));
    ASSERT_TRUE(game.StepUntil([&] { return game.Find("reception_site.Arch_upgrade0_effects_todel") == nullptr; }, 400));
    ASSERT_TRUE(game.ClickCentre("reception_site.Hud_BaI.ItemButtons.Arch.CreateBtn"));
    game.MoveMouse(1010, 740);
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.Buy_Popup_BaI"); }, 120));
    game.Step(30);
    const GameDriver::Frame frame = game.Capture();

    const SampleImage room("reception_site/images/reception_room.png");
    const SampleImage popup("Buildanitem_BaI/images/bai_popup.png");
    const SampleImage mask("Buildanitem_BaI/images/bai_mask.png");
    const SampleImage arch("reception_site/images/reception_arch.png");
    // The popup (460 x 300) is centred right of the panel: at (200 + (824 - 460) / 2, (768 - 300) / 2).
    constexpr int kLeft = 200 + (824 - 460) / 2;
    constexpr int kTop = (768 - 300) / 2;
    CheckPixels(frame, {
        {1000, 740, KavellTest::BlendOver(0x000000, 127, Rgb(room.At(1000, 740))), "the garden under one backdrop"},
        {kLeft + 230, kTop + 290, Rgb(popup.At(230, 290)), "the popup's lower edge"},
        {8 + 6, 146 + 254, KavellTest::BlendOver(0x000000, 127, Rgb(mask.At(6, 254))), "the strip's window"},
        {500 + 120, 150 + 18, KavellTest::BlendOver(0x000000, 127, Rgb(arch.At(120, 18))), "the arch, bought"},
    });
    if (::testing::Test::HasFailure()) {
        return;
    }
    MatchGolden(frame, "shop_golden.png");
}
