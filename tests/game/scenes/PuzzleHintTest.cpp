#include <gtest/gtest.h>

#include "engine/render/Audio.h"
#include "engine/scene/Instance_Movie.h"
#include "game/scenes/Board.h"
#include "game/scenes/Item.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/Puzzle.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/LevelInfo.h"
#include "game/shell/ProfileInfo.h"
#include "game/shell/SceneInfo.h"
#include "tests/game/scenes/ScenePlay.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TempFolder.h"

using KavellEngine::Instance_Base;
using KavellEngine::Point2;
using KavellEngine::String;
using KavellTest::GameDriver;
using Petalwick::Board;
using Petalwick::PopupActiveZone;

namespace {

bool SoundPlays(const char16_t* name)
{
    return KavellEngine::Audio::Get()->IsSoundPlaying(String(name));
}

// The middle of the zone's picture on the screen, where the dice land either side of.
Point2 Middle(const PopupActiveZone& zone)
{
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    zone.GetPicture().GetAs<Instance_Base>()->GetBounds(left, top, right, bottom);
    return {(left + right) / 2.0f, (top + bottom) / 2.0f};
}

// The back room behind the lobby's staff door, whose one find hides on a shelf of its popups.
class PuzzleHintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.SeedStore({{.name = "Ann", .level = 2, .tutorialBalloons = false}}, "Ann");
        ASSERT_TRUE(game.StartOnMap());
        ASSERT_TRUE(KavellTest::EnterOrderedLobby(game));
        ASSERT_TRUE(game.ClickCentre("lobby.lobby_door_spopup.back_door"));
        ASSERT_TRUE(game.StepUntil(
            [&] {
                return game.BoardPlays() && game.GetBoard()->GetScene()->m_Name == u"lobby_escape_1" &&
                       game.GetBoard()->IsInputReady();
            },
            600));
        board = game.GetBoard();
        puzzle = board->GetPuzzle();
        level = Petalwick::GetCurrentProfileInfo()->GetCurrentLevelInfo();
        ASSERT_NE(puzzle, nullptr);
        ASSERT_NE(level, nullptr);
        ASSERT_GT(level->m_Hints, 1);
    }

    PopupActiveZone& Zone(const char16_t* id) { return *puzzle->FindActiveZone(String(id), true); }

    // The hint button spends a charge and the dice set off for the zone, either side of its
    // middle; they land and hearts rise there, and the room plays on.
    void ExpectFlightTo(const PopupActiveZone& zone)
    {
        const int32_t charges = level->m_Hints;
        ASSERT_TRUE(game.ClickCentre("lobby_escape.ISpyPanel.hints_panel"));
        ASSERT_EQ(board->GetState(), Board::kHintFlight);
        EXPECT_EQ(level->m_Hints, charges - 1);
        EXPECT_TRUE(SoundPlays(u"start_hint"));
        EXPECT_EQ(board->GetHintZone(), &zone);
        const Point2 middle = Middle(zone);
        ASSERT_NE(board->GetHintPath(0), nullptr);
        ASSERT_NE(board->GetHintPath(1), nullptr);
        EXPECT_NEAR(board->GetHintPath(0)->m_P2.x, middle.x + 10.0f, 0.5f);
        EXPECT_NEAR(board->GetHintPath(1)->m_P2.x, middle.x - 10.0f, 0.5f);
        EXPECT_NEAR(board->GetHintPath(0)->m_P2.y, middle.y, 0.5f);
        ASSERT_TRUE(game.StepUntil([&] { return board->GetState() == Board::kPlaying; }, 240));
        EXPECT_TRUE(KavellTest::HasChildNamedLike(*board, "kvr3_hearts_hint"));
        EXPECT_TRUE(SoundPlays(u"finish_hint"));
        EXPECT_EQ(board->GetHintZone(), nullptr);
        EXPECT_EQ(level->m_Hints, charges - 1);
    }

    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
    Board* board = nullptr;
    Petalwick::Puzzle* puzzle = nullptr;
    Petalwick::LevelInfo* level = nullptr;
};

} // namespace

// The room's find lies in a popup: the hint flies to the shelf's zone that shows it.
TEST_F(PuzzleHintTest, AFindInsideAPopupIsPointedAtThroughItsZone)
{
    const Petalwick::Item* glove = board->FindItemByZoneId(String(u"H_1_glove"));
    ASSERT_NE(glove, nullptr);
    ExpectFlightTo(Zone(u"H_1_glove"));
    EXPECT_EQ(glove->GetState(), Petalwick::Item::kWaiting);
}

// Nothing left to find, the hint goes to what the room's popups let the player do next: the
// door of the room while no close-up is open, the drawer once the cabinet's close-up is; the
// glove's zone, found and disabled, is never chosen. Without a charge no hint starts at all.
TEST_F(PuzzleHintTest, WithTheListDoneTheHintPointsAtAHintableZoneOfWhatIsOpen)
{
    ASSERT_TRUE(game.ClickOpaque("lobby_escape.shelf_spopup.H_1_glove"));
    ASSERT_TRUE(board->GetScene()->m_FindList.front()->m_Found);
    ASSERT_TRUE(game.StepUntil([&] { return board->GetState() == Board::kPlaying; }, 120));
    ASSERT_TRUE(Zone(u"H_1_glove").IsDisabled());
    ExpectFlightTo(Zone(u"door"));

    ASSERT_TRUE(game.ClickCentre("lobby_escape.cabinet"));
    game.Step(2);
    ASSERT_NE(puzzle->GetCurrentPopup(), nullptr);
    ExpectFlightTo(Zone(u"drawer"));

    level->m_Hints = 0;
    puzzle->PlayHint();
    EXPECT_EQ(board->GetState(), Board::kPlaying);
    EXPECT_EQ(level->m_Hints, 0);
    EXPECT_EQ(board->GetHintZone(), nullptr);
}

