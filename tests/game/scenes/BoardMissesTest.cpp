#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Audio.h"
#include "game/scenes/Board.h"
#include "game/scenes/GamePanel.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/LevelInfo.h"
#include "game/shell/ProfileInfo.h"
#include "tests/game/scenes/ScenePlay.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TempFolder.h"

using KavellEngine::String;
using KavellTest::GameDriver;
using Petalwick::Board;

namespace {

// Spots of the lobby where nothing hides.
constexpr int kEmptyX = 600;
constexpr int kEmptyY = 400;

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Effects are named after their effect and a running number.
int CountEffects(const KavellEngine::Instance_Movie& movie, const std::string& effect)
{
    int count = 0;
    for (const KavellEngine::Instance_Base* child : movie.GetChildren()) {
        count += child->GetName().ToUtf8().rfind(effect, 0) == 0 ? 1 : 0;
    }
    return count;
}

class BoardMissesTest : public ::testing::Test {
protected:
    void Enter(bool relaxed = false, int32_t credits = 100, bool balloons = true)
    {
        game.SeedStore({{.name = "Ann", .relaxed = relaxed, .credits = credits, .tutorialBalloons = balloons}}, "Ann");
        ASSERT_TRUE(game.StartOnMap());
        ASSERT_TRUE(game.EnterScene("lobby"));
        board = game.GetBoard();
        level = Petalwick::GetCurrentProfileInfo()->GetCurrentLevelInfo();
        ASSERT_NE(level, nullptr);
    }

    // A click that finds nothing, handled in the play step after it.
    void Miss(int dx, int dy = 0)
    {
        game.Click(kEmptyX + dx, kEmptyY + dy);
        game.Step();
    }

    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
    Board* board = nullptr;
    Petalwick::LevelInfo* level = nullptr;
};

} // namespace

// Three clicks at random within a second cost 30 seconds: the clock blinks, the penalty sounds
// and its balloon holds the scene; the count starts over.
TEST_F(BoardMissesTest, ThreeQuickMissesCostTimeAndTheClockBlinks)
{
    Enter();
    const uint32_t toWin = board->GetScene()->m_ItemsToWin;
    Miss(0);
    EXPECT_EQ(board->GetRapidMisses(), 1);
    EXPECT_TRUE(KavellEngine::Audio::Get()->IsSoundPlaying(String(u"ui_60_wrong_action_puzzles")));
    Miss(20);
    EXPECT_EQ(board->GetRapidMisses(), 2);
    const float timeLeft = level->m_TimeLeft;
    const int32_t realTime = level->m_RealTime;
    Miss(40);
    EXPECT_EQ(board->GetScene()->m_ItemsToWin, toWin);
    EXPECT_EQ(board->GetRapidMisses(), 0);
    EXPECT_NEAR(level->m_TimeLeft, timeLeft - 30.0f, 2.0f / 60.0f);
    EXPECT_EQ(level->m_RealTime, realTime + 30);
    EXPECT_TRUE(board->GetPanel()->IsBlinking());
    EXPECT_TRUE(KavellEngine::Audio::Get()->IsSoundPlaying(String(u"random_click_penalty")));
    EXPECT_EQ(board->GetState(), Board::kPaused);
    ASSERT_TRUE(game.AnswerScreen("Game_BadClickingBalloon"));
    EXPECT_TRUE(game.BoardPlays());
    EXPECT_TRUE(Petalwick::GetCurrentProfileInfo()->IsTutorialShown(String(u"Game_BadClickingBalloon")));
}

// Which misses count: one within 5 units of the last while the second runs is the same miss;
// 5.5 units away it counts; once the second has run out the count has started over.
TEST_F(BoardMissesTest, OnlyMissesApartAndWithinTheSecondAddUp)
{
    Enter(false, 100, false);
    struct Case {
        const char* what;
        float dx;
        int wait;
        int rapid;
    };
    const std::vector<Case> cases = {
        {"a first miss counts", 0.0f, 0, 1},
        {"5 units away, within the second", 5.0f, 10, 1},
        {"5.5 units away, within the second", 5.5f, 10, 2},
        {"the second has run out", 30.0f, 61, 1},
    };
    float x = kEmptyX;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        game.Step(row.wait);
        x += row.dx;
        board->RecordMiss(x, kEmptyY);
        game.Step();
        EXPECT_EQ(board->GetRapidMisses(), row.rapid);
    }
    // The window runs down while the scene plays, and with it the count.
    game.Step(59);
    EXPECT_EQ(board->GetRapidMisses(), 1);
    game.Step(2);
    EXPECT_EQ(board->GetRapidMisses(), 0);
    EXPECT_FLOAT_EQ(board->GetMissTimer(), 0.0f);
}

// A relaxed player pays 25 money for clicking at random, never going below nothing: with 10 the
// money ends at 0 and the lost money shows over the counter; the clock loses nothing.
TEST_F(BoardMissesTest, ARelaxedPlayerAtTenMoneyEndsAtNothing)
{
    Enter(true, 10);
    Petalwick::ProfileInfo& info = *Petalwick::GetCurrentProfileInfo();
    const float timeLeft = level->m_TimeLeft;
    Miss(0);
    Miss(20);
    Miss(40);
    EXPECT_EQ(info.m_Credits, 0);
    EXPECT_EQ(level->m_TimeLeft, timeLeft);
    EXPECT_FALSE(board->GetPanel()->IsBlinking());
    EXPECT_EQ(CountEffects(*board->GetPanel(), "kvr3_lost_money_3"), 1);
    EXPECT_EQ(Trimmed(GameDriver::ShownNumber(game.Find("lobby.ISpyPanel.top.money_panel.money"))), "0");
    ASSERT_TRUE(game.AnswerScreen("Game_BadClickingRelaxBalloon"));

    // Penalised again at 0 money: still 0, and nothing more is lost to show.
    game.Step(70);
    const int effects = CountEffects(*board->GetPanel(), "kvr3_lost_money_3");
    Miss(0);
    Miss(20);
    Miss(40);
    EXPECT_EQ(info.m_Credits, 0);
    EXPECT_EQ(CountEffects(*board->GetPanel(), "kvr3_lost_money_3"), effects);
}

// The third counted miss of a scene whose help is the hint explains itself once per profile.
TEST_F(BoardMissesTest, TheThirdMissExplainsClickingOnce)
{
    Enter();
    for (int miss = 0; miss < 2; ++miss) {
        Miss(miss * 20);
        game.Step(61);
    }
    EXPECT_EQ(board->GetSingleMisses(), 2);
    Miss(0);
    EXPECT_EQ(board->GetSingleMisses(), 3);
    ASSERT_TRUE(game.AnswerScreen("Game_SNFSingleBadClickBalloon"));
    game.Step(61);
    Miss(20);
    EXPECT_EQ(board->GetSingleMisses(), 4);
    game.Step(30);
    EXPECT_EQ(game.Find("_dialogs.Game_SNFSingleBadClickBalloon"), nullptr);
    EXPECT_TRUE(game.BoardPlays());
}
