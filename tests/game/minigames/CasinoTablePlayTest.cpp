#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/minigames/CasinoLogicPanel.h"
#include "engine/scene/Instance_Text.h"
#include "game/minigames/CardStack.h"
#include "game/minigames/ConBoard.h"
#include "game/minigames/ConCard.h"
#include "game/minigames/TwentyOneBoard.h"
#include "game/minigames/TwentyOneCard.h"
#include "game/scenes/Board.h"
#include "game/scenes/Popup.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/Game.h"
#include "game/shell/ProfileInfo.h"
#include "tests/game/scenes/plays/CasinoScene2_1Play.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TempFolder.h"

namespace {

using KavellEngine::String;
using KavellTest::GameDriver;

class CasinoTablePlayTest : public ::testing::Test {
protected:
    // From the map into the casino's room of level 3, seeded so that the deals are the same.
    void Enter()
    {
        game.SeedStore({{.name = "Ann", .level = 3, .credits = 100, .tutorialBalloons = false}}, "Ann");
        ASSERT_TRUE(game.StartOnMap());
        KavellEngine::GetThreadRandom().Seed(21);
        KavellEngine::CrtSeed(21);
        ASSERT_TRUE(game.EnterScene("lobby"));
        board = game.GetBoard();
        ASSERT_NE(board, nullptr);
        ASSERT_EQ(board->GetScene()->m_Name, String(u"casino_scene_2_1"));
        ASSERT_TRUE(game.StepUntil([&] { return board->IsInputReady(); }, 60));
        logic = dynamic_cast<Petalwick::CasinoLogicPanel*>(game.Find("casino.casino_logic"));
        ASSERT_NE(logic, nullptr);
    }

    // Opens the concentration table from the room and waits for its play.
    Petalwick::ConBoard* OpenConcentration()
    {
        if (!game.ClickCentre("casino.PerfectMatch_spopup.perfectmatch_active_zone_1")) {
            return nullptr;
        }
        auto* table = dynamic_cast<Petalwick::ConBoard*>(game.Find("casino.perfectmatch_popup.ConBoard"));
        if (!table || !game.StepUntil([&] { return table->GetState() == Petalwick::ConBoard::kPlaying; }, 30)) {
            return nullptr;
        }
        return table;
    }

    // Clicks the backs of two face-down numbered cards of one face, and waits until both are gone.
    bool MatchAPair(Petalwick::ConBoard& table)
    {
        std::vector<Petalwick::ConCard*> pair;
        for (const auto& first : table.GetCards()) {
            for (const auto& second : table.GetCards()) {
                const auto open = [](const Petalwick::ConCard& card) {
                    return card.GetState() == Petalwick::ConCard::kFaceDown && card.GetKind() != Petalwick::CardType::kJoker;
                };
                if (pair.empty() && first != second && open(*first) && open(*second) && first->GetFace() == second->GetFace()) {
                    pair = {first.get(), second.get()};
                }
            }
        }
        if (pair.empty()) {
            return false;
        }
        for (Petalwick::ConCard* card : pair) {
            float left = 0;
            float top = 0;
            float right = 0;
            float bottom = 0;
            card->GetBack()->GetBounds(left, top, right, bottom);
            game.Click(static_cast<int>((left + right) / 2), static_cast<int>((top + bottom) / 2));
            game.Step(2);
        }
        return game.StepUntil([&] { return pair[0]->IsRemoved() && pair[1]->IsRemoved(); }, 120);
    }

    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
    Petalwick::Board* board = nullptr;
    Petalwick::CasinoLogicPanel* logic = nullptr;
};

// The room as the player enters it: the table with the twenty-one cards, the concentration board
// and the slot machine at their places, each at its scene position, over the room.
TEST_F(CasinoTablePlayTest, TheRoomLooksAsEntered)
{
    Enter();
    game.MoveMouse(1010, 740);
    game.Step(20);
    const KavellTest::SampleImage cards("casino/images/casino_twentyone_place.png");
    const KavellTest::SampleImage board("casino/images/casino_perfectmatch_place.png");
    const KavellTest::SampleImage machine("casino/images/casino_slot_cabinet.png");
    const GameDriver::Frame frame = game.Capture();
    KavellTest::CheckPixels(frame, {
        {260 + 20, 560 + 55, KavellTest::Rgb(cards.At(20, 55)), "the felt of the twenty-one cards' place"},
        {580 + 42, 310 + 40, KavellTest::Rgb(board.At(42, 40)), "a card of the concentration board"},
        {780 + 100, 220 + 210, KavellTest::Rgb(machine.At(100, 210)), "the slot machine's cabinet under its reels"},
    });
    if (!HasFailure()) {
        KavellTest::MatchGolden(frame, "casino_room_golden.png");
    }
}

// The room opens its table with its three games; each is played to its end from the room, the
// finished ones leave the table, and the third wins the room, whose message leads to the map.
TEST_F(CasinoTablePlayTest, TheThreeGamesOfTheTableWinTheRoom)
{
    Enter();
    const Petalwick::ProfileInfo* profile = Petalwick::GetCurrentProfileInfo();
    ASSERT_NE(profile, nullptr);
    const int32_t before = profile->m_Credits;

    ASSERT_TRUE(KavellTest::PlayCasinoTwentyOne(game));
    EXPECT_TRUE(logic->m_TwentyOneWasFinished);
    // The reward of the table's panel is paid.
    EXPECT_EQ(profile->m_Credits, before + 50);
    EXPECT_FALSE(board->IsWonOrWinning());

    ASSERT_TRUE(KavellTest::PlayCasinoPerfectMatch(game));
    EXPECT_TRUE(logic->m_PerfectMatchWasFinished);
    EXPECT_EQ(profile->m_Credits, before + 50 + 40);
    EXPECT_FALSE(board->IsWonOrWinning());

    ASSERT_TRUE(KavellTest::PlayCasinoSlotMachine(game));
    EXPECT_TRUE(logic->m_SlotMachineWasFinished);
    ASSERT_TRUE(game.StepUntil([&] { return board->IsWonOrWinning(); }, 10));
    const auto* table = dynamic_cast<Petalwick::Popup*>(game.Find("casino.Table_spopup"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetFrameIndex(), 2);

    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.scene_complete_message"); }, 200));
    game.Step(140);
    game.Click(600, 400);
    ASSERT_TRUE(game.StepUntil([&] { return game.MapRuns(); }, 300));
}

// A finished game stays finished when the player comes back: its place takes no click, and the
// others still open their games, whose popups the save keeps among the mini-game popups.
TEST_F(CasinoTablePlayTest, AFinishedGameIsNotOfferedAgain)
{
    Enter();
    ASSERT_TRUE(KavellTest::PlayCasinoSlotMachine(game));
    // The room's panel has no way to the map: the player leaves as the game's menu would.
    game.GetGame()->CloseBoard(false);
    ASSERT_TRUE(game.StepUntil([&] { return game.MapRuns(); }, 300));
    ASSERT_TRUE(game.EnterScene("lobby"));
    board = game.GetBoard();
    ASSERT_TRUE(game.StepUntil([&] { return board->IsInputReady(); }, 60));
    logic = dynamic_cast<Petalwick::CasinoLogicPanel*>(game.Find("casino.casino_logic"));
    ASSERT_NE(logic, nullptr);
    EXPECT_TRUE(logic->m_SlotMachineWasFinished);
    // The machine's zone takes no click now; the table's others still open their games.
    ASSERT_TRUE(game.ClickCentre("casino.SlotMachine_spopup.slotmachine_active_zone"));
    game.Step(3);
    EXPECT_FALSE(dynamic_cast<Petalwick::Popup*>(game.Find("casino.slotmachine_popup"))->IsOpen());
    ASSERT_TRUE(game.ClickCentre("casino.Table_spopup.twentyone_active_zone"));
    game.Step(3);
    EXPECT_TRUE(dynamic_cast<Petalwick::Popup*>(game.Find("casino.twentyone_popup"))->IsOpen());
}

// Panic in the middle of twenty-one ends that game without its reward and wins the room.
TEST_F(CasinoTablePlayTest, PanicDuringTwentyOneWinsTheRoom)
{
    Enter();
    ASSERT_TRUE(game.ClickCentre("casino.Table_spopup.twentyone_active_zone"));
    auto* table = dynamic_cast<Petalwick::TwentyOneBoard*>(game.Find("casino.twentyone_popup.TwentyOneMinigame"));
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(game.StepUntil([&] { return table->GetState() == Petalwick::TwentyOneBoard::kPlaying; }, 10));
    const int32_t credits = Petalwick::GetCurrentProfileInfo()->m_Credits;
    board->AskPanic();
    ASSERT_TRUE(game.AnswerScreen("Game_ConfirmSkipPuzzlePanicDialog"));
    EXPECT_TRUE(board->IsWonOrWinning());
    EXPECT_TRUE(logic->m_TwentyOneWasFinished);
    const auto* popup = dynamic_cast<Petalwick::Popup*>(game.Find("casino.twentyone_popup"));
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(Petalwick::GetCurrentProfileInfo()->m_Credits, credits);
}

// The two card tables as the player first sees them, from the room: checked at pixels reasoned
// from the sample's pictures, then against their golden images.
TEST_F(CasinoTablePlayTest, TheTwentyOneTableLooksAsDealt)
{
    Enter();
    ASSERT_TRUE(game.ClickCentre("casino.Table_spopup.twentyone_active_zone"));
    auto* table = dynamic_cast<Petalwick::TwentyOneBoard*>(game.Find("casino.twentyone_popup.TwentyOneMinigame"));
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(game.StepUntil([&] { return table->GetState() == Petalwick::TwentyOneBoard::kPlaying; }, 10));
    game.MoveMouse(1010, 740);
    game.Step(20);
    // The popup lies at (250, 90); the card dealt shows on its place at (440, 100) moved by (34, 29).
    // The table fills the mini-game frame's opening: the frame's ring lies beside its right edge.
    const Petalwick::Card* dealt = table->GetInitialStack().GetTop();
    ASSERT_NE(dealt, nullptr);
    const KavellTest::SampleImage felt("TwentyOne/images/to_table.png");
    const KavellTest::SampleImage ring("popups/images/minigame_frame.png");
    const KavellTest::SampleImage cards("TwentyOne/images/to_cards_" +
                                        std::string(dealt->GetSuit() < 2 ? (dealt->GetSuit() == 0 ? "hearts" : "diamonds")
                                                                         : (dealt->GetSuit() == 2 ? "spades" : "clubs")) +
                                        ".png");
    const GameDriver::Frame frame = game.Capture();
    const int popupX = 250;
    const int popupY = 90;
    const int cardX = popupX + 440 + 34;
    const int cardY = popupY + 100 + 29;
    KavellTest::CheckPixels(frame, {
        {popupX + 700, popupY + 520, KavellTest::Rgb(felt.At(700, 520)), "the felt by the table's bottom right corner"},
        {popupX - 15 + 744, popupY - 15 + 315, KavellTest::Rgb(ring.At(744, 315)), "the frame's ring right of the table"},
        {cardX + 35, cardY + 50, KavellTest::Rgb(cards.At(70 * dealt->GetRank() + 35, 50)), "the middle of the card dealt"},
        {cardX + 14, cardY + 16, KavellTest::Rgb(cards.At(70 * dealt->GetRank() + 14, 16)), "the rank in its corner"},
    });
    if (!HasFailure()) {
        KavellTest::MatchGolden(frame, "casino_twentyone_golden.png");
    }
}

TEST_F(CasinoTablePlayTest, TheConcentrationTableLooksAsDealt)
{
    Enter();
    Petalwick::ConBoard* table = OpenConcentration();
    ASSERT_NE(table, nullptr);
    game.MoveMouse(1010, 740);
    game.Step(20);
    // The popup lies at (250, 90) and the grid of the level at (230, 150) in it, 85 apart; every
    // card shows its back, with the panel's help beside the scene telling the bonus. The table
    // fills the mini-game frame's opening, which lies inside the screen.
    const KavellTest::SampleImage back("PerfectMatch/images/pm_card_back.png");
    const KavellTest::SampleImage felt("PerfectMatch/images/pm_table.png");
    const KavellTest::SampleImage ring("popups/images/minigame_frame.png");
    const GameDriver::Frame frame = game.Capture();
    const int popupX = 250;
    const int popupY = 90;
    std::vector<KavellTest::PixelCheck> checks = {
        {popupX + 680, popupY + 560, KavellTest::Rgb(felt.At(680, 560)), "the felt"},
        {popupX - 15 + 744, popupY - 15 + 315, KavellTest::Rgb(ring.At(744, 315)), "the frame's ring right of the table"}};
    for (int column = 0; column < 3; ++column) {
        checks.push_back({popupX + 230 + 85 * column + 40, popupY + 150 + 85 * 2 + 40, KavellTest::Rgb(back.At(40, 40)),
                          "the star of a card's back in the bottom row"});
    }
    KavellTest::CheckPixels(frame, checks);
    const auto* help = dynamic_cast<KavellEngine::Instance_Text*>(game.Find("casino.pm_logic.help"));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->GetTextString(), String(u"Match every pair to win 40."));
    if (!HasFailure()) {
        KavellTest::MatchGolden(frame, "casino_perfectmatch_golden.png");
    }
}

// A table lost through the console shows the score dialog, which says so and deals the table
// again when closed; the new deal plays from the popup's next start, every card face down.
TEST_F(CasinoTablePlayTest, ALostConcentrationTableIsDealtAgainFromItsScoreDialog)
{
    Enter();
    Petalwick::ConBoard* table = OpenConcentration();
    ASSERT_NE(table, nullptr);
    const size_t cards = table->GetCards().size();
    game.Console("concentration.lose");
    EXPECT_FALSE(table->IsWon());
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.gt_score_dialog"); }, 60));
    game.Step(30);
    const auto* header = dynamic_cast<KavellEngine::Instance_Text*>(game.Find("_dialogs.gt_score_dialog.header"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetTextString(), String(u"Game over"));
    ASSERT_TRUE(game.ClickCentre("_dialogs.gt_score_dialog.bttn_close"));
    ASSERT_TRUE(game.StepUntil([&] { return !game.IsScreenOpen("_dialogs.gt_score_dialog"); }, 60));
    // Dealt anew as on its first set-up, waiting for its popup's next start, which plays it.
    game.Step(2);
    EXPECT_EQ(table->GetState(), Petalwick::ConBoard::kPaused);
    EXPECT_EQ(table->GetCards().size(), cards);
    auto* popup = dynamic_cast<Petalwick::Popup*>(game.Find("casino.perfectmatch_popup"));
    ASSERT_NE(popup, nullptr);
    popup->SendMessage(String(u"OnActivate"));
    ASSERT_TRUE(game.StepUntil([&] { return table->GetState() == Petalwick::ConBoard::kPlaying; }, 30));
    for (const auto& card : table->GetCards()) {
        EXPECT_EQ(card->GetState(), Petalwick::ConCard::kFaceDown);
    }
}

// A table left half played keeps its count when its popup opens again: the cards taken off stay
// off and are not counted a second time, and the game goes on to its finish.
TEST_F(CasinoTablePlayTest, AHalfPlayedConcentrationTableKeepsItsCountWhenOpenedAgain)
{
    Enter();
    Petalwick::ConBoard* table = OpenConcentration();
    ASSERT_NE(table, nullptr);
    const uint32_t dealt = table->GetDeal()->cardsLeft;
    ASSERT_TRUE(MatchAPair(*table));
    ASSERT_TRUE(MatchAPair(*table));
    ASSERT_EQ(table->GetDeal()->cardsLeft, dealt - 4);
    auto* popup = dynamic_cast<Petalwick::Popup*>(game.Find("casino.perfectmatch_popup"));
    ASSERT_NE(popup, nullptr);
    // Closed as a close action of the data closes it; its zone on the table opens it again.
    for (int opening = 0; opening < 2; ++opening) {
        popup->Close();
        game.Step(5);
        ASSERT_TRUE(game.ClickCentre("casino.PerfectMatch_spopup.perfectmatch_active_zone_1"));
        game.Step(30);
        ASSERT_TRUE(popup->IsOpen());
        EXPECT_EQ(table->GetDeal()->cardsLeft, dealt - 4) << "opened again " << opening + 1 << " time(s)";
        EXPECT_EQ(table->GetState(), Petalwick::ConBoard::kPlaying);
        EXPECT_FALSE(table->IsWon());
        EXPECT_FALSE(game.IsScreenOpen("_dialogs.Casino_PerfectMatchFinishDialog"));
        size_t removed = 0;
        for (const auto& card : table->GetCards()) {
            removed += card->IsRemoved() ? 1 : 0;
            if (card->IsRemoved()) {
                EXPECT_FALSE(card->GetBack()->GetVisible());
            } else {
                EXPECT_EQ(card->GetState(), Petalwick::ConCard::kFaceDown);
            }
        }
        EXPECT_EQ(removed, 4u);
    }
    // The rest of the table plays to its finish and pays its bonus.
    popup->Close();
    game.Step(5);
    const int32_t credits = Petalwick::GetCurrentProfileInfo()->m_Credits;
    ASSERT_TRUE(KavellTest::PlayCasinoPerfectMatch(game));
    EXPECT_TRUE(logic->m_PerfectMatchWasFinished);
    EXPECT_EQ(Petalwick::GetCurrentProfileInfo()->m_Credits, credits + 40);
}

// A table left half played with the room is dealt anew on the next visit, every card face down
// and counted, and plays to its finish.
TEST_F(CasinoTablePlayTest, AHalfPlayedConcentrationTableIsDealtAnewAfterLeavingTheRoom)
{
    Enter();
    Petalwick::ConBoard* table = OpenConcentration();
    ASSERT_NE(table, nullptr);
    const size_t cards = table->GetCards().size();
    ASSERT_TRUE(MatchAPair(*table));
    // The room's panel has no way to the map: the player leaves as the game's menu would.
    game.GetGame()->CloseBoard(false);
    ASSERT_TRUE(game.StepUntil([&] { return game.MapRuns(); }, 300));
    ASSERT_TRUE(game.EnterScene("lobby"));
    board = game.GetBoard();
    ASSERT_TRUE(game.StepUntil([&] { return board->IsInputReady(); }, 60));
    logic = dynamic_cast<Petalwick::CasinoLogicPanel*>(game.Find("casino.casino_logic"));
    ASSERT_NE(logic, nullptr);
    EXPECT_FALSE(logic->m_PerfectMatchWasFinished);
    table = OpenConcentration();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetDeal()->cardsLeft, cards);
    for (const auto& card : table->GetCards()) {
        EXPECT_EQ(card->GetState(), Petalwick::ConCard::kFaceDown);
    }
    dynamic_cast<Petalwick::Popup*>(game.Find("casino.perfectmatch_popup"))->Close();
    game.Step(5);
    ASSERT_TRUE(KavellTest::PlayCasinoPerfectMatch(game));
    EXPECT_TRUE(logic->m_PerfectMatchWasFinished);
}

// The peek's price is asked once even of a player who turned tutorial balloons off: the first
// press opens the dialog and takes nothing until its OK; later presses pay at once.
TEST_F(CasinoTablePlayTest, ThePeekAsksItsPriceOnceAlsoWithBalloonsOff)
{
    Enter();
    ASSERT_FALSE(Petalwick::GetCurrentProfileInfo()->m_TutorialBalloonsEnable);
    Petalwick::ConBoard* table = OpenConcentration();
    ASSERT_NE(table, nullptr);
    const int32_t credits = Petalwick::GetCurrentProfileInfo()->m_Credits;
    const char* dialog = "_dialogs.Casino_PerfectMatchSneakPeakCostDialog";
    ASSERT_TRUE(game.ClickCentre("casino.perfectmatch_popup.ConBoard.PM_sneak_peak_button"));
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen(dialog); }, 60));
    EXPECT_EQ(Petalwick::GetCurrentProfileInfo()->m_Credits, credits);
    EXPECT_NE(table->GetState(), Petalwick::ConBoard::kPeek);
    const auto* text = dynamic_cast<KavellEngine::Instance_Text*>(game.Find(std::string(dialog) + "._text"));
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->GetTextString().ToUtf8().find("10"), std::string::npos) << text->GetTextString().ToUtf8();
    ASSERT_TRUE(game.AnswerScreen("Casino_PerfectMatchSneakPeakCostDialog"));
    EXPECT_EQ(Petalwick::GetCurrentProfileInfo()->m_Credits, credits - 10);
    EXPECT_EQ(table->GetState(), Petalwick::ConBoard::kPeek);
    ASSERT_TRUE(game.StepUntil([&] { return table->GetState() == Petalwick::ConBoard::kPlaying; }, 200));
    game.Step(30);

    ASSERT_TRUE(game.ClickCentre("casino.perfectmatch_popup.ConBoard.PM_sneak_peak_button"));
    game.Step(2);
    EXPECT_FALSE(game.IsScreenOpen(dialog));
    EXPECT_EQ(Petalwick::GetCurrentProfileInfo()->m_Credits, credits - 20);
    EXPECT_EQ(table->GetState(), Petalwick::ConBoard::kPeek);
}

} // namespace
