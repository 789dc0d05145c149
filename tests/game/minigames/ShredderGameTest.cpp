#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "game/minigames/ShredderGame.h"
#include "game/minigames/ShredderOrder.h"
#include "game/minigames/ShredderStripe.h"
#include "platform/system/TestSystem.h"
#include "tests/game/minigames/MinigameTestTree.h"

using namespace KavellEngine;
using Petalwick::ShredderGame;
using Petalwick::ShredderStripe;

namespace {

// Stripes of different widths, each authored at the page's left edge.
constexpr std::array<float, 5> kWidths = {60, 80, 50, 70, 90};
constexpr float kLeft = 10;
constexpr float kTop = 20;
using Order = std::vector<int32_t>;

class ShredderGameTest : public KavellTest::MinigameTest {
protected:
    void SetUp() override
    {
        MinigameTest::SetUp();
        LoadDefinitions("<Definition type='movie' name='ShredderPage' length='2' fps='60'/>"
                        "<Definition type='movie' name='Stripe' length='3' fps='60'/>");
    }

    // A game in a popup's frame, told the saved order and state before it becomes ready.
    ShredderGame* MakeGame(const Order& order, int32_t state = ShredderGame::kPlaying)
    {
        if (popup) {
            popup->RemoveFromParent(true);
            Step();
        }
        popup = Make(Root(), std::u16string(Format(u"popup%d", ++popups).View()));
        auto* frame = Make(*popup, u"frame");
        game = Make<ShredderGame>(*frame, u"shredder_game_logic", 0, 0, "ShredderPage");
        for (int32_t i = 0; i < 5; ++i) {
            auto* stripe = Make<ShredderStripe>(*game, std::u16string(Format(u"stripe_%d", i).View()), kLeft, kTop, "Stripe");
            Box(*stripe, kWidths[static_cast<size_t>(i)], 500);
        }
        Make(*game, u"cover");
        Make(*game, u"mask_clear");
        game->SetSavedState(order, state);
        Step();
        return game;
    }

    ShredderStripe* At(int32_t display) const { return game->GetStripe(display); }
    float MiddleOf(int32_t display) const { return At(display)->GetX() + At(display)->GetWidth() / 2; }
    void ClickStripe(int32_t display) { ClickAt(MiddleOf(display), 300); }
    // Picks two stripes; the swap is made at the next step.
    void Swap(int32_t first, int32_t second)
    {
        ClickStripe(first);
        ClickStripe(second);
        Step();
    }
    // Each stripe a pixel after the one on its left, from the page's left edge.
    void ExpectLaidOut() const
    {
        float x = kLeft;
        for (int32_t i = 0; i < 5; ++i) {
            EXPECT_EQ(At(i)->GetX(), x) << "display " << i;
            EXPECT_EQ(At(i)->GetY(), kTop) << "display " << i;
            x += kWidths[static_cast<size_t>(At(i)->GetHome())] + 1;
        }
    }

    Platform::ScopedTestSystem system;
    Instance_Movie* popup = nullptr;
    int popups = 0;
    ShredderGame* game = nullptr;
};

} // namespace

// However the generator is seeded, a fresh order puts no stripe in its home.
TEST(ShredderOrderTest, AFreshOrderHasNoStripeAtHome)
{
    for (uint32_t seed = 0; seed < 500; ++seed) {
        CrtSeed(seed);
        Order order = Petalwick::MakeFreshStripeOrder();
        EXPECT_FALSE(Petalwick::AnyStripeInPlace(order)) << seed;
        std::sort(order.begin(), order.end());
        EXPECT_EQ(order, (Order{0, 1, 2, 3, 4})) << seed;
    }
    for (uint32_t most : {0u, 4u, 32767u, 32768u, 1000000u}) {
        EXPECT_LE(Petalwick::CrtRandomUpTo(most), most);
    }
}

// A fresh puzzle, at any start time, begins with every stripe away from home, laid out side by
// side, and plays; orders that do not hold each stripe once start fresh too.
TEST_F(ShredderGameTest, AFreshPuzzleStartsWithNoStripeInPlace)
{
    const Order notOrders[] = {{}, {0, 0, 1, 2, 3}, {0, 1, 2, 3}, {1, 2, 3, 4, 5}, {-1, 0, 1, 2, 3}, {4, 3, 2, 1, 0, 5}};
    uint64_t start = 0;
    for (const Order& saved : notOrders) {
        for (int run = 0; run < 5; ++run) {
            system->counter = (start += 7777) * 1000;
            MakeGame(saved);
            EXPECT_EQ(game->GetGameState(), ShredderGame::kPlaying);
            const Order order = game->GetOrder();
            EXPECT_FALSE(Petalwick::AnyStripeInPlace(order));
            for (int32_t i = 0; i < 5; ++i) {
                EXPECT_FALSE(game->IsInPlace(i));
                EXPECT_EQ(At(i)->GetStripeState(), ShredderStripe::kNormal);
            }
            ExpectLaidOut();
        }
    }
}

// A pick lifts the stripe; picking it again lets it go with no swap. Two picks swap at the
// next step, and stripes that reach home lock; a locked stripe takes no clicks.
TEST_F(ShredderGameTest, TwoPicksSwapAndStripesAtHomeLock)
{
    MakeGame({1, 0, 2, 4, 3});
    EXPECT_EQ(At(2)->GetStripeState(), ShredderStripe::kInPlace);
    ExpectLaidOut();

    ClickStripe(0);
    EXPECT_EQ(At(0)->GetStripeState(), ShredderStripe::kPicked);
    EXPECT_EQ(At(0)->GetFrame(), 2u);
    ClickStripe(0);
    EXPECT_EQ(At(0)->GetStripeState(), ShredderStripe::kNormal);
    EXPECT_EQ(At(0)->GetFrame(), 0u);
    Step();
    EXPECT_EQ(game->GetOrder(), (Order{1, 0, 2, 4, 3}));

    ClickStripe(2);
    EXPECT_EQ(At(2)->GetStripeState(), ShredderStripe::kInPlace);

    // Both land home at once.
    Swap(0, 1);
    EXPECT_EQ(game->GetOrder(), (Order{0, 1, 2, 4, 3}));
    EXPECT_EQ(At(0)->GetStripeState(), ShredderStripe::kInPlace);
    EXPECT_EQ(At(1)->GetStripeState(), ShredderStripe::kInPlace);
    ExpectLaidOut();
    EXPECT_EQ(game->GetGameState(), ShredderGame::kPlaying);

    Swap(4, 3);
    EXPECT_EQ(game->GetOrder(), (Order{0, 1, 2, 3, 4}));
    EXPECT_EQ(game->GetGameState(), ShredderGame::kSolved);
    EXPECT_EQ(game->GetFrame(), ShredderGame::kSolvedFrame);
}

// A swap of stripes of different widths lays out again only the places from the left pick to
// the right one; the range keeps its width, so the stripes beyond it stay where they were.
TEST_F(ShredderGameTest, ASwapLaysOutOnlyTheRangeBetweenThePicks)
{
    MakeGame({3, 0, 4, 1, 2});
    const float lastX = At(4)->GetX();
    const float firstX = At(0)->GetX();
    Swap(3, 1);
    EXPECT_EQ(game->GetOrder(), (Order{3, 1, 4, 0, 2}));
    EXPECT_EQ(At(1)->GetStripeState(), ShredderStripe::kInPlace);
    EXPECT_EQ(At(3)->GetStripeState(), ShredderStripe::kNormal);
    EXPECT_EQ(At(0)->GetX(), firstX);
    EXPECT_EQ(At(4)->GetX(), lastX);
    ExpectLaidOut();
}

// The pointer lifts the stripe it is over, inside the page's band; it does not lift a stripe at
// home, and a stripe it leaves lies down again.
TEST_F(ShredderGameTest, ThePointerLiftsTheStripeUnderIt)
{
    MakeGame({1, 0, 2, 4, 3});
    MoveTo(MiddleOf(0), 300);
    Step();
    EXPECT_EQ(At(0)->GetStripeState(), ShredderStripe::kHovered);
    EXPECT_EQ(At(0)->GetFrame(), 1u);
    EXPECT_EQ(game->GetHovered(), At(0));
    MoveTo(MiddleOf(1), 300);
    Step();
    EXPECT_EQ(At(0)->GetStripeState(), ShredderStripe::kNormal);
    EXPECT_EQ(At(1)->GetStripeState(), ShredderStripe::kHovered);
    MoveTo(MiddleOf(2), 300);
    Step();
    EXPECT_EQ(game->GetHovered(), nullptr);
    EXPECT_EQ(At(2)->GetStripeState(), ShredderStripe::kInPlace);
    EXPECT_EQ(At(1)->GetStripeState(), ShredderStripe::kNormal);
    // Below the band nothing is hovered, though the stripe is there.
    MoveTo(MiddleOf(3), 575);
    Step();
    EXPECT_EQ(game->GetHovered(), nullptr);
    EXPECT_EQ(At(3)->GetStripeState(), ShredderStripe::kNormal);
}

// The order the game reports after two swaps opens the puzzle again as it was, with the stripes
// at home locked; a puzzle saved solved shows the solved page and binds no stripes.
TEST_F(ShredderGameTest, ASavedOrderOpensThePuzzleAsItWas)
{
    MakeGame({4, 3, 0, 1, 2});
    Swap(0, 2);
    Swap(4, 2);
    const Order order = game->GetOrder();
    EXPECT_EQ(order, (Order{0, 3, 2, 1, 4}));

    MakeGame(order);
    EXPECT_EQ(game->GetOrder(), order);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(At(i)->GetStripeState(), order[static_cast<size_t>(i)] == i ? ShredderStripe::kInPlace
                                                                                  : ShredderStripe::kNormal);
    }
    ExpectLaidOut();

    MakeGame(order, ShredderGame::kSolved);
    EXPECT_EQ(game->GetFrame(), ShredderGame::kSolvedFrame);
    EXPECT_EQ(game->GetStripe(0), nullptr);
}
