/*
 * Plays the twenty-one table through a simulated mouse and checks its score, counters, states and
 * screens. A small text library describes the table's movies, and the fixture builds the popup
 * from it, gives the parts a size, deals again and opens the popup so that play begins. A test
 * then usually fixes the order of the coming cards with Arrange, drags them one by one from the
 * initial stack, and lets time pass where the board waits. The tests share the fixture's popup and
 * table, so a second deal inside one test has to begin with Restart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "engine/core/Random.h"
#include "game/minigames/CardDeck.h"
#include "game/minigames/CardStack.h"
#include "game/minigames/TwentyOneBoard.h"
#include "game/minigames/TwentyOneCard.h"
#include "tests/game/minigames/CasinoWorld.h"

namespace PetalwickTest {
namespace {

using namespace KavellEngine;
using Petalwick::Card;
using Petalwick::TwentyOneBoard;

// Ranks by their card: 2 to 10, the face cards and the ace.
constexpr int Two = 0, Three = 1, Four = 2, Five = 3, Six = 4, Nine = 7, Ten = 8, Queen = 10, King = 11, Ace = 12;

// Entry names are what the board and the tests look parts up by, so they must match exactly. The
// movie lengths matter too: Face has 13 frames for the 13 ranks, Digit has 10, and Part needs 3
// because the deck moves through frames 0 to 2.
LibraryText TableLibrary()
{
    LibraryText text;
    text.Movie("Part", 3).Movie("Face", 13).Movie("Digit", 10);
    text.Movie("Counter", 1, "BitmapNumber").Entry("digit_0", "Digit").Entry("digit_1", "Digit", 18, 0);
    text.Movie("Card", 4)
        .Entry("card_hearts", "Face")
        .Entry("card_diamonds", "Face")
        .Entry("card_spades", "Face")
        .Entry("card_clubs", "Face")
        .Entry("depot_card_fadeout", "Part")
        .Entry("card_mouse_over", "Part");
    text.Movie("Table", 1, "TwentyOneBoard");
    // Stacks stand 120 apart and later get boxes 100 wide, so their columns run 20 to 120, 140 to
    // 240, 260 to 360 and 380 to 480, with gaps of 20 that keep a drop from meeting two frames.
    for (int i = 0; i < 4; ++i) {
        text.Entry("game_stack_frame_" + std::to_string(i), "Part", 20 + 120 * i, 20);
        text.Entry("TO_game_stack_value_counter_" + std::to_string(i), "Counter", 40 + 120 * i, 0);
    }
    text.Entry("initial_stack_frame", "Part", 20, 400).Entry("depot_stack_frame", "Part", 300, 400);
    text.Entry("deck", "Part", 160, 400).Entry("TO_combo_to_win_counter", "Counter", 600, 400);
    text.Movie("table_popup", 1).Entry("frame", "Part").Entry("TwentyOneMinigame", "Table");
    return text;
}

class TwentyOneBoardTest : public ::testing::Test, public CasinoWorld {
protected:
    void SetUp() override
    {
        SetUpCasino(TableLibrary());
        // Seeded before the popup is made, so that random choices during its creation repeat from
        // run to run.
        GetThreadRandom().Seed(77);
        popup = MakePopup("table_popup", "twentyone_popup");
        ASSERT_NE(popup, nullptr);
        table = dynamic_cast<TwentyOneBoard*>(popup->GetComponent(String(u"TwentyOneMinigame")));
        ASSERT_NE(table, nullptr);
        // The board must be idle until the popup opens; Open and the two steps below bring it into
        // play.
        ASSERT_EQ(table->GetState(), TwentyOneBoard::kIdle);
        GiveBoxTo(popup->FindDescendant(String(u"frame")), 900, 600);
        for (int i = 0; i < 4; ++i) {
            GiveBoxTo(table->GetGameStack(size_t(i)).GetFrame()->GetHandle(), 100, 300);
        }
        GiveBoxTo(table->GetInitialStack().GetFrame()->GetHandle(), 100, 120);
        GiveBoxTo(table->GetDepot().GetFrame()->GetHandle(), 160, 160);
        for (const auto& card : table->GetDeck().GetCards()) {
            GiveBoxTo(card->GetMovie()->GetHandle(), 70, 90);
        }
        // The first card is dealt again now that the piles have their size.
        table->Restart();
        // Three combos to win and a reward of 40 credits; ReachingTheGoalWinsAfterAPause sees the
        // 40 paid out.
        table->SetLevel(3, 40);
        popup->Open();
        StepGame(2);
        ASSERT_EQ(table->GetState(), TwentyOneBoard::kPlaying);
        // Takes away the screens shown while opening, so a test finds just those it caused itself.
        TakeScreens();
    }
    void TearDown() override { TearDownWorld(); }

    // Adds a TestBox child to give the movie bounds to aim at. A failed ASSERT leaves this helper
    // alone, not the caller, so SetUp carries on after one.
    void GiveBoxTo(const WeakHandle& movie, float width, float height)
    {
        auto* instance = dynamic_cast<Instance_Movie*>(movie.GetAs<Instance_Base>());
        ASSERT_NE(instance, nullptr);
        auto* box = dynamic_cast<KavellTest::TestBox*>(
            instance->CreateEmptyChildOfClass(String(u"box"), String(u"TestBox")).GetAs<Instance_Base>());
        ASSERT_NE(box, nullptr);
        box->SetBox(width, height);
    }

    // The cards come in this order, the first on the initial stack now.
    void Arrange(const std::vector<std::pair<int, int>>& cards)
    {
        Petalwick::CardDeck& deck = table->GetDeck();
        // The card already dealt goes back first, since the search below covers the draw list
        // alone and the test may ask for that very card.
        if (Card* current = table->GetInitialStack().Pop()) {
            deck.PutBack(*current);
        }
        std::vector<Card*>& draw = deck.GetDrawList();
        // The deck draws from the back of its list, so the cards are moved there in reverse. For
        // ace, king, two the pushes are two, king, ace, and the ace is drawn first. Each pair may
        // be named once: a repeat would move the same card again and deal it a single time.
        for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
            auto found = std::find_if(draw.begin(), draw.end(), [&](const Card* card) {
                return card->GetRank() == it->first && card->GetSuit() == it->second;
            });
            ASSERT_NE(found, draw.end());
            // Copied out before the erase, which makes the iterator invalid.
            Card* card = *found;
            draw.erase(found);
            draw.push_back(card);
        }
        table->DrawNext();
    }
    Card* Current() { return table->GetInitialStack().GetTop(); }
    static void CentreOf(Instance_Base& instance, float& x, float& y)
    {
        float left = 0, top = 0, right = 0, bottom = 0;
        instance.GetBounds(left, top, right, bottom);
        x = (left + right) / 2;
        y = (top + bottom) / 2;
    }
    // The player drags the current card to the point and lets go there.
    void DragCurrentTo(float x, float y)
    {
        // Read before the press, because picking the card can bring the next one up and Current()
        // would then name that one.
        Card* card = Current();
        ASSERT_NE(card, nullptr);
        float fromX = 0, fromY = 0;
        CentreOf(*card->GetMovie(), fromX, fromY);
        PointAt(int(fromX), int(fromY));
        // Press, move and release are each followed by a step, so the board handles them in
        // separate frames as it would a real drag.
        ui.OnMouseDown(0, 0);
        StepGame();
        PointAt(int(x), int(y));
        StepGame();
        ui.OnMouseUp(0, 0);
        StepGame();
    }
    void DragCurrentOnto(Petalwick::CardStack& stack)
    {
        float x = 0, y = 0;
        // Aims at the top card when there is one, and at the empty frame otherwise.
        if (Card* top = stack.GetTop()) {
            CentreOf(*top->GetMovie(), x, y);
        } else {
            CentreOf(*stack.GetFrame(), x, y);
        }
        DragCurrentTo(x, y);
    }
    std::string StackCounter(int index) const
    {
        return Shown(table->FindDescendant(String::FromAscii(("TO_game_stack_value_counter_" + std::to_string(index)).c_str()))
                         .GetAs<Instance_Base>());
    }
    std::string ComboCounter() const
    {
        return Shown(table->FindDescendant(String(u"TO_combo_to_win_counter")).GetAs<Instance_Base>());
    }

    Petalwick::MinigamePopup* popup = nullptr;
    TwentyOneBoard* table = nullptr;
};

TEST_F(TwentyOneBoardTest, TheTableDealsOneCardAndStartsPlayOnActivation)
{
    EXPECT_EQ(table->GetDeck().GetCards().size(), 52u);
    // One of the 52 cards already lies on the initial stack.
    EXPECT_EQ(table->GetDeck().GetDrawList().size(), 51u);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(ComboCounter(), "3");
    EXPECT_EQ(table->GetCombos(), 0);
    EXPECT_FALSE(scene.m_TimeOff);
    // The goal balloon came when play began.
    table->Restart();
    StepGame();
    EXPECT_EQ(TakeScreens(), std::vector<std::string>{"Balloon Casino_TwentyOneGoalHelpBalloon 430,350 40"});
}

TEST_F(TwentyOneBoardTest, TwentyOnesAndCharliesScore)
{
    struct Case {
        const char* name;
        std::vector<int> ranks;
        int combos;
        // The stack's counter after the last card, and the effects it has queued and not yet played.
        std::string counter;
        size_t cardsLeft;
    };
    // An ace counts 11 until that would pass 21, then 1: ace, ace, nine is 11 + 1 + 9 = 21, while
    // three aces make 13 and stay. Five cards score by themselves (2 + 2 + 3 + 3 + 4 = 14), and
    // five that reach 21 (10 + 11) score twice. A scoring stack is emptied, hence counter 0.
    const Case cases[] = {
        {"ace ace nine", {Ace, Ace, Nine}, 1, "0", 0},
        {"ace king", {Ace, King}, 1, "0", 0},
        {"king queen ace", {King, Queen, Ace}, 1, "0", 0},
        {"five-card 21", {Two, Two, Three, Three, Ace}, 2, "0", 0},
        {"five under 21", {Two, Two, Three, Three, Four}, 1, "0", 0},
        {"still open", {Ace, Ace, Ace}, 0, "13", 3},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Sets the combos back to 0, so every case counts from the start and none reaches the goal
        // of 3.
        table->Restart();
        StepGame();
        std::vector<std::pair<int, int>> deal;
        for (size_t i = 0; i < test.ranks.size(); ++i) {
            deal.emplace_back(test.ranks[i], int(i % 4));
        }
        // A spare card to come up after the last drop, showing that the deal goes on.
        deal.emplace_back(Six, 3);
        Arrange(deal);
        for (size_t i = 0; i < test.ranks.size(); ++i) {
            DragCurrentOnto(table->GetGameStack(0));
        }
        EXPECT_EQ(table->GetCombos(), test.combos);
        EXPECT_EQ(table->GetGameStack(0).GetCards().size(), test.cardsLeft);
        EXPECT_EQ(StackCounter(0), test.counter);
        EXPECT_EQ(ComboCounter(), std::to_string(3 - test.combos));
        EXPECT_EQ(table->GetPickedCard(), nullptr);
        ASSERT_NE(Current(), nullptr);
        EXPECT_EQ(Current()->GetRank(), Six);
    }
}

TEST_F(TwentyOneBoardTest, AFiveCardTwentyOneQueuesBothEffectsAndPlaysThemInTurn)
{
    Arrange({{Two, 0}, {Two, 1}, {Three, 0}, {Three, 1}, {Ace, 0}, {Six, 0}});
    for (int i = 0; i < 5; ++i) {
        DragCurrentOnto(table->GetGameStack(1));
    }
    Petalwick::GameStack& stack = table->GetGameStack(1);
    // Played last queued first: the 21 as the next step, the charlie half a second later.
    EXPECT_LE(stack.GetQueuedEffects().size(), 1u);
    StepSeconds(0.6f);
    EXPECT_TRUE(stack.GetQueuedEffects().empty());
    EXPECT_EQ(table->GetCombos(), 2);
}

TEST_F(TwentyOneBoardTest, ACardThatWouldPassTwentyOneOrMissesEveryStackGoesBack)
{
    // King and queen make 20, so the five would bring 25 and is refused.
    Arrange({{King, 0}, {Queen, 0}, {Five, 0}, {Nine, 2}});
    DragCurrentOnto(table->GetGameStack(2));
    DragCurrentOnto(table->GetGameStack(2));
    ASSERT_EQ(StackCounter(2), "20");
    Card* five = Current();
    DragCurrentOnto(table->GetGameStack(2));
    EXPECT_EQ(Current(), five);
    EXPECT_EQ(table->GetGameStack(2).GetCards().size(), 2u);
    EXPECT_EQ(table->GetPickedCard(), nullptr);
    // Let go over nothing: back to the initial stack too.
    float nowhereX = 620, nowhereY = 360;
    // Table coordinates right of the last stack, which ends at x = 480, turned into the screen
    // coordinates the pointer uses.
    table->LocalToGlobal(nowhereX, nowhereY);
    DragCurrentTo(nowhereX, nowhereY);
    EXPECT_EQ(Current(), five);
    // The next card came up under it when it was picked.
    EXPECT_EQ(table->GetInitialStack().GetCards().size(), 2u);
    // The depot takes it, and the next card comes up.
    DragCurrentOnto(table->GetDepot());
    EXPECT_EQ(table->GetDepot().GetCards().size(), 1u);
    EXPECT_FALSE(five->IsDraggable());
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->GetRank(), Nine);
}

TEST_F(TwentyOneBoardTest, AFullDepotWithNoStackForTheCardEndsTheDeal)
{
    // Each stack at 20, three cards on the depot, then a card no stack can take.
    std::vector<std::pair<int, int>> deal;
    for (int suit = 0; suit < 4; ++suit) {
        deal.insert(deal.end(), {{King, suit}, {Queen, suit}});
    }
    // The twos would make 22 on any stack but still find room on the depot. Once the third fills
    // it, the three (23) has nowhere to go; the four is a spare behind it.
    deal.insert(deal.end(), {{Two, 0}, {Two, 1}, {Two, 2}, {Three, 0}, {Four, 0}});
    Arrange(deal);
    for (int i = 0; i < 8; ++i) {
        // Dividing by 2 sends each king and queen pair to its own stack, 0 to 3.
        DragCurrentOnto(table->GetGameStack(size_t(i / 2)));
    }
    for (int i = 0; i < 3; ++i) {
        DragCurrentOnto(table->GetDepot());
    }
    EXPECT_EQ(table->GetState(), TwentyOneBoard::kWaiting);
    StepSeconds(2.0f);
    EXPECT_EQ(table->GetState(), TwentyOneBoard::kNoMoreMoves);
    EXPECT_TRUE(scene.m_TimeOff);
    EXPECT_EQ(TakeScreens(true), std::vector<std::string>{"Dialog Casino_TwentyOneNoMoreMovesDialog"});

    // Its OK deals again: every card comes back and play starts over.
    EXPECT_TRUE(table->OnDialogAnswered(String(u"Casino_TwentyOneNoMoreMovesDialog"), true));
    StepGame();
    EXPECT_EQ(table->GetState(), TwentyOneBoard::kPlaying);
    EXPECT_EQ(table->GetDeck().GetDrawList().size(), 51u);
    EXPECT_TRUE(table->GetDepot().IsEmpty());
    EXPECT_FALSE(scene.m_TimeOff);
}

TEST_F(TwentyOneBoardTest, ReachingTheGoalWinsAfterAPause)
{
    table->SetLevel(1, 40);
    Arrange({{Ace, 0}, {King, 0}, {Two, 0}});
    DragCurrentOnto(table->GetGameStack(0));
    DragCurrentOnto(table->GetGameStack(0));
    ASSERT_EQ(table->GetCombos(), 1);
    // 1.9 seconds fall just short of the pause, and the further 0.2 pass its end.
    StepSeconds(1.9f);
    EXPECT_EQ(table->GetState(), TwentyOneBoard::kWaiting);
    StepSeconds(0.2f);
    EXPECT_EQ(table->GetState(), TwentyOneBoard::kWon);
    EXPECT_EQ(TakeScreens(true), std::vector<std::string>{"Dialog Casino_TwentyOneWinLevelDialog"});
    // Its OK pays the reward and ends the game.
    profile.m_Credits = 100;
    EXPECT_TRUE(table->OnDialogAnswered(String(u"Casino_TwentyOneWinLevelDialog"), true));
    EXPECT_EQ(profile.m_Credits, 140);
    EXPECT_FALSE(popup->IsOpen());
    // An answer to a dialog that is not the table's own is reported as not handled.
    EXPECT_FALSE(table->OnDialogAnswered(String(u"Casino_PerfectMatchFinishDialog"), true));
}

TEST_F(TwentyOneBoardTest, TheDeckThinsOutAsItsCardsGo)
{
    Petalwick::CardDeck& deck = table->GetDeck();
    auto* look = dynamic_cast<Instance_Movie*>(table->FindDescendant(String(u"deck")).GetAs<Instance_Base>());
    ASSERT_NE(look, nullptr);
    struct Case {
        size_t left;
        bool shown;
        uint32_t frame;
    };
    // The look changes at about thirds of 52 cards: frame 0 down to 35, frame 1 from 34 to 18,
    // frame 2 from 17, and hidden at 0. The cases must run downwards, since the loop can just draw
    // cards away.
    for (const Case& test : {Case{35, true, 0}, Case{34, true, 1}, Case{18, true, 1}, Case{17, true, 2},
                             Case{1, true, 2}, Case{0, false, 2}}) {
        while (deck.GetDrawList().size() > test.left) {
            deck.Draw();
        }
        EXPECT_EQ(look->GetVisible(), test.shown) << test.left;
        EXPECT_EQ(look->GetFrame(), test.frame) << test.left;
    }
}

TEST_F(TwentyOneBoardTest, GivingUpEndsOnlyAGameInPlay)
{
    table->SetLevel(1, 40);
    Arrange({{Ace, 0}, {King, 0}, {Two, 0}});
    // Ace and king reach the goal of 1, so the board is waiting to announce the win, and giving up
    // then must not close the popup.
    DragCurrentOnto(table->GetGameStack(0));
    DragCurrentOnto(table->GetGameStack(0));
    ASSERT_EQ(table->GetState(), TwentyOneBoard::kWaiting);
    table->GiveUp();
    EXPECT_TRUE(popup->IsOpen());
    table->Restart();
    StepGame();
    table->GiveUp();
    EXPECT_EQ(table->GetState(), TwentyOneBoard::kIdle);
    EXPECT_FALSE(popup->IsOpen());
}

} // namespace
} // namespace PetalwickTest
