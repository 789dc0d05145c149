#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/minigames/CardsPanel.h"
#include "game/minigames/RepairMachinePanel.h"
#include "game/minigames/RepairMachinePuzzle.h"
#include "game/scenes/Board.h"
#include "game/scenes/GamePanel.h"
#include "tests/game/scenes/plays/CasinoScene1Play.h"
#include "tests/game/scenes/plays/CasinoScene3Play.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TempFolder.h"

namespace {

using KavellEngine::String;
using KavellTest::GameDriver;

// From the map into the lobby's casino room of that level.
Petalwick::Board* EnterRoom(GameDriver& game, int32_t level, const char16_t* scene)
{
    game.SeedStore({{.name = "Ann", .level = level, .credits = 100, .tutorialBalloons = false}}, "Ann");
    KavellEngine::GetThreadRandom().Seed(13);
    if (!game.StartOnMap() || !game.EnterScene("lobby")) {
        return nullptr;
    }
    Petalwick::Board* board = game.GetBoard();
    return board && board->GetScene()->m_Name == String(scene) ? board : nullptr;
}

// The card room of level 12: twenty cards to find, counted on the side panel, the twentieth wins.
TEST(CasinoRoomsPlayTest, TheTwentyHiddenCardsWinTheCardRoom)
{
    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
    Petalwick::Board* board = EnterRoom(game, 12, u"casino_scene_1");
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(game.StepUntil([&] { return board->IsInputReady(); }, 60));
    EXPECT_EQ(board->GetScene()->m_ItemsToWin, 20u);
    ASSERT_TRUE(KavellTest::PlayCasinoScene1(game));
    auto* cards = dynamic_cast<Petalwick::CardsPanel*>(game.Find("casino.cards_logic"));
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->GetFoundCount(), 20);
    EXPECT_EQ(board->GetScene()->m_ItemsToWin, 0u);
}

// The repair room of level 13: the machine asks for five targets the switches can make, keeps
// them in its panel, and the room is won two seconds after the fifth, without its help button.
TEST(CasinoRoomsPlayTest, FiveHitsRepairTheMachineAndWinTheRepairRoom)
{
    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
    Petalwick::Board* board = EnterRoom(game, 13, u"casino_scene_3");
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(KavellTest::PlayCasinoScene3(game));
    EXPECT_EQ(board->GetScene()->m_BttnType, 2);
    auto* panel = dynamic_cast<Petalwick::RepairMachinePanel*>(game.Find("casino.repair_logic"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->m_Steps, 5);
}

// The machine's close-up as the player first sees it: the target's digits over the panel.
TEST(CasinoRoomsPlayTest, TheMachineLooksAsOpened)
{
    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
    Petalwick::Board* board = EnterRoom(game, 13, u"casino_scene_3");
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(game.StepUntil([&] { return board->IsInputReady(); }, 60));
    ASSERT_TRUE(game.ClickCentre("casino.Machine_spopup.repair_machine_zone"));
    game.MoveMouse(1010, 740);
    game.Step(20);
    auto* machine = dynamic_cast<Petalwick::RepairMachinePuzzle*>(game.Find("casino.repair_machine_popup.repair_machine_puzzle"));
    ASSERT_NE(machine, nullptr);
    ASSERT_TRUE(machine->IsActive());
    // The close-up lies at (300, 200): its lamps from (125, 120), 44 apart, all dark; its switches
    // from (40, 190), 80 apart, all off.
    const KavellTest::SampleImage lamp("casino/images/rm_lamp_off.png");
    const KavellTest::SampleImage lever("casino/images/rm_switch_off.png");
    const GameDriver::Frame frame = game.Capture();
    std::vector<KavellTest::PixelCheck> checks;
    for (int k = 0; k < 5; ++k) {
        checks.push_back({300 + 125 + 44 * k + 20, 200 + 120 + 20, KavellTest::Rgb(lamp.At(20, 20)), "a dark lamp"});
        checks.push_back({300 + 40 + 80 * k + 25, 200 + 190 + 46, KavellTest::Rgb(lever.At(25, 46)), "a switch turned off"});
    }
    KavellTest::CheckPixels(frame, checks);
    if (!HasFailure()) {
        KavellTest::MatchGolden(frame, "casino_repair_machine_golden.png");
    }
}

} // namespace
