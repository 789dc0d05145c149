#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Audio.h"
#include "engine/scene/Instance_Movie.h"
#include "game/scenes/Board.h"
#include "game/scenes/GamePanel.h"
#include "game/scenes/Item.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/LevelInfo.h"
#include "game/shell/ProfileInfo.h"
#include "tests/game/scenes/ScenePlay.h"
#include "tests/support/GameDriver.h"
#include "tests/support/RandomState.h"
#include "tests/support/TempFolder.h"

using KavellEngine::Instance_Base;
using KavellEngine::Instance_Movie;
using KavellEngine::Point2;
using KavellEngine::String;
using KavellTest::GameDriver;
using Petalwick::Board;
using Petalwick::Item;

namespace {

// Where the dice leave the panel.
constexpr Point2 kHintStart{90.0f, 156.0f};

bool SoundPlays(const char16_t* name)
{
    return KavellEngine::Audio::Get()->IsSoundPlaying(String(name));
}

const Instance_Base* Sprite(Board& board, const char16_t* name)
{
    return board.FindChildByPath(String(name)).GetAs<Instance_Base>();
}

class BoardHintTest : public ::testing::Test {
protected:
    void Enter(bool balloons = false)
    {
        game.SeedStore({{.name = "Ann", .tutorialBalloons = balloons}}, "Ann");
        ASSERT_TRUE(game.StartOnMap());
        // The scene's list, the hint's target and the life of its effects are drawn at random.
        KavellTest::SeedRandom(5);
        ASSERT_TRUE(game.EnterScene("lobby"));
        board = game.GetBoard();
        info = Petalwick::GetCurrentProfileInfo();
        level = info->GetCurrentLevelInfo();
    }

    // Every entry but the first single one counts as found, so a hint can only point at that
    // one; its item is returned.
    Item* LeaveOneWanted()
    {
        Petalwick::FindListEntry* kept = nullptr;
        for (const auto& entry : board->GetScene()->m_FindList) {
            if (!kept && !entry->m_IsGroup) {
                kept = entry.get();
            } else {
                entry->m_Found = true;
            }
        }
        return kept ? board->FindItemByInstanceName(kept->m_ID) : nullptr;
    }

    uint32_t HintCountShown() const
    {
        const auto* count = game.FindMovie("lobby.ISpyPanel.hints_panel.count");
        return count ? count->GetFrame() : 99;
    }

    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
    Board* board = nullptr;
    Petalwick::ProfileInfo* info = nullptr;
    Petalwick::LevelInfo* level = nullptr;
};

} // namespace

// The hint button spends a charge: two dice fly from the panel to either side of a wanted item,
// sparkling, and hearts rise over it when they land; the scene then plays on.
TEST_F(BoardHintTest, AHintSendsTwoDiceFlyingToAWantedItem)
{
    Enter();
    const int32_t charges = level->m_Hints;
    ASSERT_GT(charges, 0);
    ASSERT_TRUE(game.ClickCentre("lobby.ISpyPanel.hints_panel"));
    ASSERT_EQ(board->GetState(), Board::kHintFlight);
    EXPECT_EQ(level->m_Hints, charges - 1);
    EXPECT_EQ(HintCountShown(), static_cast<uint32_t>(charges - 1));
    EXPECT_TRUE(SoundPlays(u"start_hint"));
    EXPECT_TRUE(KavellTest::HasChildNamedLike(*board, "kvr3_hint_ui"));
    Item* target = board->GetHintTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(board->IsItemWanted(*target));
    auto* movie = target->GetInstance().GetAs<Instance_Base>();
    const Point2 middle{movie->GetX() + movie->GetWidth() / 2.0f, movie->GetY() + movie->GetHeight() / 2.0f};
    ASSERT_NE(board->GetHintPath(0), nullptr);
    ASSERT_NE(board->GetHintPath(1), nullptr);
    EXPECT_FLOAT_EQ(board->GetHintPath(0)->m_P2.x, middle.x + 10.0f);
    EXPECT_FLOAT_EQ(board->GetHintPath(1)->m_P2.x, middle.x - 10.0f);
    EXPECT_FLOAT_EQ(board->GetHintPath(0)->m_P2.y, middle.y);
    EXPECT_FLOAT_EQ(board->GetHintPath(0)->m_P0.x, kHintStart.x);
    EXPECT_FLOAT_EQ(board->GetHintPath(0)->m_P0.y, kHintStart.y);

    game.Step(10);
    const Instance_Base* die = Sprite(*board, u"dice1");
    ASSERT_NE(die, nullptr);
    EXPECT_TRUE(die->GetVisible());
    EXPECT_TRUE(Sprite(*board, u"dice2")->GetVisible());
    EXPECT_GT(die->GetX(), kHintStart.x);
    EXPECT_TRUE(KavellTest::HasChildNamedLike(*board, "kvr3_hint"));

    ASSERT_TRUE(game.StepUntil([&] { return board->GetState() == Board::kPlaying; }, 240));
    EXPECT_FALSE(die->GetVisible());
    EXPECT_FALSE(Sprite(*board, u"dice2")->GetVisible());
    EXPECT_TRUE(KavellTest::HasChildNamedLike(*board, "kvr3_hearts_hint"));
    EXPECT_TRUE(SoundPlays(u"finish_hint"));
    EXPECT_EQ(board->GetHintTarget(), nullptr);
    EXPECT_EQ(board->GetHintPath(0), nullptr);
    // The item pointed at is still there to be found.
    EXPECT_EQ(target->GetState(), Item::kWaiting);
}

// A target 1280 units from the hint start is reached in 2 s: the path's time, grown by the
// 32-bit 1/60 a step, is still below 2 after 120 steps, so the 121st step ends the flight.
TEST_F(BoardHintTest, AFlightOf1280UnitsEndsAtTheHundredAndTwentyFirstStep)
{
    Enter();
    Item* target = LeaveOneWanted();
    ASSERT_NE(target, nullptr);
    auto* movie = target->GetInstance().GetAs<Instance_Base>();
    movie->SetPosition(kHintStart.x + 1280.0f - 10.0f - movie->GetWidth() / 2.0f, kHintStart.y - movie->GetHeight() / 2.0f);
    board->PlayHint();
    ASSERT_EQ(board->GetState(), Board::kHintFlight);
    ASSERT_EQ(board->GetHintTarget(), target);
    EXPECT_FLOAT_EQ(board->GetHintPath(0)->GetDuration(), 2.0f);
    int steps = 0;
    while (board->GetState() == Board::kHintFlight && steps < 200) {
        board->Update();
        ++steps;
    }
    EXPECT_EQ(steps, 121);
    EXPECT_EQ(board->GetState(), Board::kPlaying);
}

// Pausing while the dice fly ends the flight: the scene plays again once the pause is over, with
// no target, no paths and no dice left hanging, and the spent charge stays spent.
TEST_F(BoardHintTest, APauseMidFlightReturnsToPlay)
{
    Enter();
    const int32_t charges = level->m_Hints;
    board->PlayHint();
    ASSERT_EQ(board->GetState(), Board::kHintFlight);
    game.Step(30);
    board->Pause();
    EXPECT_EQ(board->GetState(), Board::kPaused);
    EXPECT_EQ(board->GetHintTarget(), nullptr);
    EXPECT_EQ(board->GetHintPath(0), nullptr);
    EXPECT_EQ(board->GetHintPath(1), nullptr);
    EXPECT_FALSE(Sprite(*board, u"dice1")->GetVisible());
    EXPECT_TRUE(SoundPlays(u"finish_hint"));
    game.Step(30);
    board->Resume();
    EXPECT_EQ(board->GetState(), Board::kPlaying);
    game.Step(60);
    EXPECT_EQ(board->GetState(), Board::kPlaying);
    EXPECT_EQ(level->m_Hints, charges - 1);
    // Another hint flies as the first did.
    board->PlayHint();
    EXPECT_EQ(board->GetState(), Board::kHintFlight);
    EXPECT_TRUE(game.StepUntil([&] { return board->GetState() == Board::kPlaying; }, 240));
}

// No charge, or a flight already under way: the hint does nothing and spends nothing.
TEST_F(BoardHintTest, AHintWithoutAChargeOrDuringAFlightSpendsNothing)
{
    Enter();
    level->m_Hints = 0;
    board->PlayHint();
    EXPECT_EQ(board->GetState(), Board::kPlaying);
    EXPECT_EQ(level->m_Hints, 0);
    level->m_Hints = 2;
    board->PlayHint();
    ASSERT_EQ(board->GetState(), Board::kHintFlight);
    board->PlayHint();
    EXPECT_EQ(level->m_Hints, 1);
    // The last charge switches the button off while the dice fly.
    ASSERT_TRUE(game.StepUntil([&] { return board->GetState() == Board::kPlaying; }, 240));
    board->PlayHint();
    EXPECT_EQ(level->m_Hints, 0);
    EXPECT_FALSE(board->GetPanel()->IsHintButtonEnabled());
}

// Every fifth lucky die of a profile earns a charge, up to five: at five charges the die still
// sounds, sparkles and offers its balloon, which a profile sees once; the dice between only
// sound and explain themselves.
TEST_F(BoardHintTest, LuckyDiceEarnChargesUpToFive)
{
    Enter(true);
    ASSERT_EQ(board->GetScene()->m_BluebirdList.size(), 2u);
    struct Case {
        const char* what;
        const char* die;
        int32_t foundBefore;
        int32_t hintsBefore;
        int32_t hintsAfter;
        const char16_t* sound;
        const char* balloon;
    };
    const std::vector<Case> cases = {
        {"the fifth die at five charges", "dice_1", 4, 5, 5, u"ui_34_new_charge_added_to_hint_counter", "Game_HintEarnedBalloon"},
        {"the tenth die at three charges, the balloon seen", "dice_2", 9, 3, 4, u"ui_34_new_charge_added_to_hint_counter", nullptr},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        info->m_BluebirdsFound = row.foundBefore;
        level->m_Hints = row.hintsBefore;
        ASSERT_TRUE(game.ClickItem(row.die));
        EXPECT_EQ(info->m_BluebirdsFound, row.foundBefore + 1);
        EXPECT_EQ(level->m_Hints, row.hintsAfter);
        EXPECT_EQ(level->m_HintsBeforeDiceAward, row.hintsBefore);
        EXPECT_EQ(HintCountShown(), static_cast<uint32_t>(row.hintsAfter));
        EXPECT_TRUE(SoundPlays(row.sound));
        EXPECT_TRUE(KavellTest::HasChildNamedLike(*board, "kvr3_hint_ui"));
        EXPECT_TRUE(Petalwick::FindEntryById(board->GetScene()->m_BluebirdList, String::FromAscii(row.die))->m_Found);
        if (row.balloon) {
            EXPECT_EQ(board->GetState(), Board::kPaused);
            ASSERT_TRUE(game.AnswerScreen(row.balloon));
        } else {
            game.Step(30);
            EXPECT_EQ(game.Find("_dialogs.Game_HintEarnedBalloon"), nullptr);
        }
        EXPECT_TRUE(game.BoardPlays());
    }
    EXPECT_FALSE(board->GetScene()->HasDiceLeft());
}

// A die that is not the fifth counts for the profile and tells the player what dice are for.
TEST_F(BoardHintTest, ADieBetweenTheFifthsOnlyCounts)
{
    Enter(true);
    info->m_BluebirdsFound = 0;
    const int32_t charges = level->m_Hints;
    ASSERT_TRUE(game.ClickItem("dice_2"));
    EXPECT_EQ(info->m_BluebirdsFound, 1);
    EXPECT_EQ(level->m_Hints, charges);
    EXPECT_TRUE(SoundPlays(u"ui_04_bluebird_found"));
    ASSERT_TRUE(game.AnswerScreen("Game_AboutLuckyDicesBalloon"));
    EXPECT_TRUE(info->IsTutorialShown(String(u"Game_AboutLuckyDicesBalloon")));
}

// A coupon pays at once, but the counter shows the money only when the three coupons flying from
// where it lay reach it; the money sparkles there and the balloon about money opens once.
TEST_F(BoardHintTest, ACouponFliesToTheMoneyCounter)
{
    Enter(true);
    const int32_t before = info->m_Credits;
    const std::string shownBefore = GameDriver::ShownNumber(game.Find("lobby.ISpyPanel.top.money_panel.money"));
    ASSERT_TRUE(game.ClickItem("A_coupon"));
    EXPECT_EQ(info->m_Credits, before + 50);
    ASSERT_TRUE(board->IsCouponFlying());
    const Instance_Base* coupon = Sprite(*board, u"coupon_fly_1");
    ASSERT_NE(coupon, nullptr);
    EXPECT_TRUE(coupon->GetVisible());
    EXPECT_TRUE(Sprite(*board, u"coupon_fly_3")->GetVisible());
    const auto distance = [&] { return std::hypot(coupon->GetX() - 100.0f, coupon->GetY() - 84.0f); };
    game.Step(5);
    const float early = distance();
    game.Step(20);
    EXPECT_LT(distance(), early);
    EXPECT_EQ(GameDriver::ShownNumber(game.Find("lobby.ISpyPanel.top.money_panel.money")), shownBefore);

    ASSERT_TRUE(game.StepUntil([&] { return !board->IsCouponFlying(); }, 240));
    EXPECT_FALSE(coupon->GetVisible());
    EXPECT_NE(GameDriver::ShownNumber(game.Find("lobby.ISpyPanel.top.money_panel.money")), shownBefore);
    EXPECT_TRUE(KavellTest::HasChildNamedLike(*board, "kvr3_get_money_1"));
    EXPECT_TRUE(SoundPlays(u"ui_15_free_play_coupoun_found"));
    ASSERT_TRUE(game.AnswerScreen("Game_AboutPointsBalloon"));
    EXPECT_FALSE(board->GetScene()->HasCouponsLeft());
}
