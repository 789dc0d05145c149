#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/scenes/Board.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TempFolder.h"

// A scene's help as a player sees it, drawn headless on the software device from a driven game
// over the sample data, checked at hand-reasoned pixels and against its golden image
// (KAVELL_WRITE_GOLDEN=1 build/release/tests/kavell_tests --gtest_filter='HelpGoldenTest.*' makes
// it again).

using KavellTest::CheckPixels;
using KavellTest::GameDriver;
using KavellTest::MatchGolden;
using KavellTest::Rgb;
using KavellTest::SampleImage;

// A tutorial balloon over a scene: the scene stays in view around it (its backdrop only stops
// the clicks), the balloon with its words, its button, its cross and its switch for all balloons.
TEST(HelpGoldenTest, ABalloonOverAScene)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    game.SeedStore({{.name = "Ann", .credits = 1234}}, "Ann");
    ASSERT_TRUE(game.StartOnMap());
    // The scene's list is drawn at random: the same list whatever ran before in this process.
    KavellEngine::GetThreadRandom().Seed(1);
    ASSERT_TRUE(game.EnterScene("lobby"));
    game.MoveMouse(1010, 20);
    ASSERT_TRUE(game.GetBoard()->ShowBalloonAt(KavellEngine::String(u"Game_UseHintBalloon"), 160, 134));
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.Game_UseHintBalloon"); }, 120));
    game.Step(20);
    const GameDriver::Frame frame = game.Capture();

    const SampleImage room("lobby/images/lobby_room.png");
    const SampleImage balloon("ispypanel/images/board_balloon.png");
    const SampleImage cross("ispypanel/images/board_balloon_cross.png");
    const SampleImage box("ui/images/ui_check.png");
    // The balloon at (160, 134); its cross at (300, 10) in it, its box at (24, 132), drawn at
    // three quarters.
    CheckPixels(frame, {
        {1000, 20, Rgb(room.At(1000, 20)), "the room beside the balloon, not darkened"},
        {160 + 320, 134 + 110, Rgb(balloon.At(320, 110)), "the balloon's paper"},
        {160 + 300 + 13, 134 + 10 + 4, Rgb(cross.At(13, 4)), "the cross's ring"},
        {160 + 24 + 12, 134 + 132 + 12, Rgb(box.At(16, 16)), "the middle of the switch's box, not ticked"},
    });
    if (HasFailure()) {
        return;
    }
    MatchGolden(frame, "balloon_golden.png");
}
