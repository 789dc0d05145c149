#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/Audio.h"
#include "engine/scene/Instance_Movie.h"
#include "game/scenes/Board.h"
#include "game/scenes/GamePanel.h"
#include "game/scenes/ItemView.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/PuzzleItem.h"
#include "game/scenes/PopupFrame.h"
#include "game/scenes/ScenePopup.h"
#include "game/shell/SceneInfo.h"
#include "tests/game/scenes/ScenePlay.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TempFolder.h"

using KavellEngine::Instance_Base;
using KavellEngine::String;
using KavellTest::GameDriver;
using Petalwick::Board;
using Petalwick::ItemView;
using Petalwick::PopupActiveZone;

namespace {

const std::string kCrate = "lobby_escape.shelf_spopup.crate";
const std::string kLamp = "lobby_escape.shelf_spopup.lamp";

struct Point {
    int x = 0;
    int y = 0;
};

Point Centre(GameDriver& game, const std::string& path)
{
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    game.Find(path)->GetBounds(left, top, right, bottom);
    return {static_cast<int>((left + right) / 2), static_cast<int>((top + bottom) / 2)};
}

// The timeline frame the zone's picture shows, 0-based.
uint32_t PictureFrame(const PopupActiveZone& zone)
{
    const auto* movie = zone.GetPicture().GetAs<KavellEngine::Instance_Movie>();
    return movie ? movie->GetFrame() : ~0u;
}

bool IsFrontmost(Board& board, const Instance_Base& child)
{
    return !board.GetDrawOrder().empty() && board.GetDrawOrder().back() == &child;
}

bool IsBackmost(Board& board, const Instance_Base& child)
{
    return !board.GetDrawOrder().empty() && board.GetDrawOrder().front() == &child;
}

// Into the back room behind the lobby's staff door, where a crate stands that can be carried.
bool EnterBackRoom(GameDriver& game)
{
    return KavellTest::EnterOrderedLobby(game) && game.ClickCentre("lobby.lobby_door_spopup.back_door") &&
           game.StepUntil(
               [&] {
                   return game.BoardPlays() && game.GetBoard()->GetScene()->m_Name == u"lobby_escape_1" &&
                          game.GetBoard()->IsInputReady();
               },
               600);
}

class DraggedItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.SeedStore({{.name = "Ann", .level = 2, .tutorialBalloons = false}}, "Ann");
        ASSERT_TRUE(game.StartOnMap());
        ASSERT_TRUE(EnterBackRoom(game));
        board = game.GetBoard();
        puzzle = board->GetPuzzle();
        crate = puzzle->FindItem(String(u"crate"));
        ASSERT_NE(crate, nullptr);
        view = crate->GetDragView();
        ASSERT_NE(view, nullptr);
        home = {view->GetX(), view->GetY()};
    }

    PopupActiveZone& Zone(const char16_t* id) { return *puzzle->FindActiveZone(String(id), true); }

    // What the message bar says while the pointer rests there.
    std::string HoverMessage(Point at)
    {
        game.MoveMouse(at.x, at.y);
        game.Step(3);
        return board->GetPanel()->GetMessageText1().ToUtf8();
    }

    // The crate's view lies at its place behind the room, the board holds nothing and the crate
    // stands where it always stood.
    void ExpectCrateBack()
    {
        EXPECT_EQ(board->GetHeldItem(), nullptr);
        EXPECT_FALSE(view->IsDragging());
        EXPECT_FLOAT_EQ(view->GetX(), home.x);
        EXPECT_FLOAT_EQ(view->GetY(), home.y);
        EXPECT_TRUE(IsBackmost(*board, *view));
        EXPECT_FALSE(Zone(u"crate").IsDisabled());
        EXPECT_EQ(PictureFrame(Zone(u"crate")), 0u);
    }

    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
    Board* board = nullptr;
    Petalwick::Puzzle* puzzle = nullptr;
    Petalwick::PuzzleItem* crate = nullptr;
    ItemView* view = nullptr;
    KavellEngine::Point2 home;
};

} // namespace

// The crate has a view of its own on the board, named after it and the package's art, waiting
// behind the room. Pressed in its place, the crate leaves it: the view comes in front, centred
// on the pointer, follows the pointer, and the board holds the crate.
TEST_F(DraggedItemTest, ThePressedCrateIsCarriedUnderThePointer)
{
    EXPECT_EQ(view->GetName(), u"crate_crate_escape");
    EXPECT_EQ(view->GetParent(), board);
    EXPECT_EQ(view->GetItem(), crate);
    EXPECT_TRUE(IsBackmost(*board, *view));
    EXPECT_EQ(board->GetHeldItem(), nullptr);

    const Point at = Centre(game, kCrate);
    game.Press(at.x, at.y);
    EXPECT_EQ(board->GetHeldItem(), crate);
    EXPECT_TRUE(view->IsDragging());
    EXPECT_TRUE(IsFrontmost(*board, *view));
    EXPECT_FLOAT_EQ(view->GetX(), std::floor(at.x - view->GetWidth() / 2.0f));
    EXPECT_FLOAT_EQ(view->GetY(), std::floor(at.y - view->GetHeight() / 2.0f));
    // Its place is empty while it is carried, and takes no second press.
    EXPECT_TRUE(Zone(u"crate").IsDisabled());
    EXPECT_EQ(PictureFrame(Zone(u"crate")), 1u);

    game.MoveMouse(400, 300);
    game.Step(2);
    EXPECT_NEAR(view->GetX() + view->GetWidth() / 2.0f, 400.0f, 1.0f);
    EXPECT_NEAR(view->GetY() + view->GetHeight() / 2.0f, 300.0f, 1.0f);
    EXPECT_TRUE(view->GetVisible());
    game.Release();
    game.Step();
}

// Let go anywhere but on the lamp, the crate goes back to its place.
TEST_F(DraggedItemTest, DroppedWhereNothingTakesItTheCrateGoesBack)
{
    struct Case {
        const char* where;
        std::string path;
        Point at;
    };
    const Case cases[] = {
        {"the floor of the room", "", {380, 730}},
        {"the side panel", "", {100, 500}},
        {"the locked door, which takes clicks", "lobby_escape.backroom_spopup.door", {}},
        {"the cabinet", "lobby_escape.cabinet", {}},
        {"the crate's own place", kCrate, {}},
    };
    for (const Case& drop : cases) {
        SCOPED_TRACE(drop.where);
        const Point to = drop.path.empty() ? drop.at : Centre(game, drop.path);
        const Point from = Centre(game, kCrate);
        game.Drag(from.x, from.y, to.x, to.y);
        game.Step(2);
        ExpectCrateBack();
        EXPECT_EQ(PictureFrame(Zone(u"lamp")), 0u);
        // The door's click is not made by a drop on it.
        EXPECT_EQ(puzzle->FindScenePopup(String(u"backroom_spopup"))->GetCurrentFrame()->GetNumber(), 1u);
    }
}

// Set under the lamp, the crate stays there and the lamp can be lit: the crate's place stays
// empty and takes no press, the lamp's message changes, and the crate's view is back behind the
// room. Started again, the room is as it was left.
TEST_F(DraggedItemTest, TheCrateSetUnderTheLampStaysThere)
{
    const Point from = Centre(game, kCrate);
    const Point to = Centre(game, kLamp);
    // Over the shelves' things their own messages speak, not the room's.
    EXPECT_EQ(HoverMessage(from), "A heavy crate");
    EXPECT_EQ(HoverMessage(to), "An old oil lamp");
    game.Drag(from.x, from.y, to.x, to.y);
    game.Step(2);
    EXPECT_TRUE(KavellEngine::Audio::Get()->IsSoundPlaying(String(u"ui_26_item_sets_on_place")));
    EXPECT_EQ(board->GetHeldItem(), nullptr);
    EXPECT_FALSE(view->IsDragging());
    EXPECT_TRUE(IsBackmost(*board, *view));
    EXPECT_FLOAT_EQ(view->GetX(), home.x);
    EXPECT_TRUE(Zone(u"crate").IsDisabled());
    EXPECT_EQ(PictureFrame(Zone(u"crate")), 2u);
    EXPECT_EQ(PictureFrame(Zone(u"lamp")), 1u);
    EXPECT_EQ(Zone(u"lamp").GetMessageText1(), u"The lamp burns");
    EXPECT_EQ(HoverMessage(to), "The lamp burns");
    // A press where the crate stood carries nothing away.
    game.Click(from.x, from.y);
    game.Step();
    EXPECT_EQ(board->GetHeldItem(), nullptr);
    EXPECT_TRUE(IsBackmost(*board, *view));
    game.Close();

    GameDriver again(user.Path());
    ASSERT_TRUE(again.StartOnMap());
    ASSERT_TRUE(again.ClickCentre("_dialogs.MapScreen.locations.lobby.bg"));
    ASSERT_TRUE(again.StepUntil(
        [&] {
            return again.BoardPlays() && again.GetBoard()->GetScene()->m_Name == u"lobby_escape_1" &&
                   again.GetBoard()->IsInputReady();
        },
        600));
    Petalwick::Puzzle& restored = *again.GetBoard()->GetPuzzle();
    const PopupActiveZone& crateZone = *restored.FindActiveZone(String(u"crate"), true);
    const PopupActiveZone& lampZone = *restored.FindActiveZone(String(u"lamp"), true);
    EXPECT_TRUE(crateZone.IsDisabled());
    EXPECT_EQ(PictureFrame(crateZone), 2u);
    EXPECT_EQ(PictureFrame(lampZone), 1u);
    EXPECT_EQ(lampZone.GetMessageText1(), u"The lamp burns");
    ASSERT_NE(restored.FindItem(String(u"crate"))->GetDragView(), nullptr);
}
