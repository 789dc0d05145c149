#include <gtest/gtest.h>

#include "engine/render/Audio.h"
#include "game/scenes/Board.h"
#include "game/scenes/GamePanel.h"
#include "game/scenes/Item.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/PopupFrame.h"
#include "game/scenes/PopupItemView.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/ScenePopup.h"
#include "game/shell/Game.h"
#include "game/shell/SceneInfo.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/StoreView.h"
#include "tests/support/TempFolder.h"

using KavellEngine::String;
using KavellTest::GameDriver;
using Petalwick::Board;
using Petalwick::Popup;
using Petalwick::PopupActiveZone;
using Petalwick::Puzzle;

namespace {

// The lobby's second scene, at level 2, entered from the map; its ordered-scene balloon answered.
bool EnterLobby(GameDriver& game)
{
    return game.ClickCentre("_dialogs.MapScreen.locations.lobby.bg") &&
           game.AnswerScreen("Game_EnterOrderedLevelBalloon", 400) && game.StepUntil([&] { return game.BoardPlays(); }, 60);
}

// Steps until the board playing is the scene's and takes clicks.
bool PlaysScene(GameDriver& game, const char16_t* scene)
{
    return game.StepUntil(
        [&] {
            return game.BoardPlays() && game.GetBoard()->GetScene()->m_Name == String(scene) &&
                   game.GetBoard()->IsInputReady();
        },
        600);
}

bool IsPlaying(const char16_t* sound)
{
    return KavellEngine::Audio::Get()->IsSoundPlaying(String(sound));
}

uint32_t CurrentFrameNumber(const Puzzle& puzzle, const char16_t* popup)
{
    const Popup* found = puzzle.FindAnyPopup(String(popup));
    return found && found->GetCurrentFrame() ? found->GetCurrentFrame()->GetNumber() : 0u;
}

// The timeline frame the zone's picture shows, 0-based.
uint32_t PictureFrame(const PopupActiveZone& zone)
{
    const auto* movie = zone.GetPicture().GetAs<KavellEngine::Instance_Movie>();
    return movie ? movie->GetFrame() : ~0u;
}

std::string ShownMessage(const Board& board)
{
    return board.GetPanel()->GetMessageText1().ToUtf8();
}

// The pointer rests over the instance for a few steps, as a player's does.
void Hover(GameDriver& game, const std::string& path)
{
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    game.Find(path)->GetBounds(left, top, right, bottom);
    game.MoveMouse(static_cast<int>((left + right) / 2), static_cast<int>((top + bottom) / 2));
    game.Step(3);
}

} // namespace

// From the lobby through its staff door into the back room: the cabinet opens its close-up, the
// drawer slides out, the key is found and the door opens; the close cross closes the close-up.
// The game is left in the middle and started again: the back room is as it was. Through the
// open door the player returns to the lobby, whose door stays ajar.
TEST(EscapeScenePlayTest, TheBackRoomIsPlayedThroughItsPopupsBackToTheLobby)
{
    KavellTest::TempFolder user;
    {
        GameDriver game(user.Path());
        game.SeedStore({{.name = "Ann", .level = 2, .tutorialBalloons = false}}, "Ann");
        ASSERT_TRUE(game.StartOnMap());
        ASSERT_TRUE(EnterLobby(game));
        Board& lobby = *game.GetBoard();
        ASSERT_EQ(lobby.GetScene()->m_Name, u"lobby_scene_2");
        Puzzle* lobbyPuzzle = lobby.GetPuzzle();
        ASSERT_NE(lobbyPuzzle, nullptr);
        ASSERT_NE(lobbyPuzzle->FindScenePopup(String(u"lobby_door_spopup")), nullptr);

        // The door speaks in the message bar while the pointer is over it, and leads away.
        Hover(game, "lobby.lobby_door_spopup.back_door");
        EXPECT_EQ(ShownMessage(lobby), "A door marked STAFF");
        ASSERT_TRUE(game.ClickCentre("lobby.lobby_door_spopup.back_door"));
        ASSERT_TRUE(PlaysScene(game, u"lobby_escape_1"));
        Board& room = *game.GetBoard();
        EXPECT_TRUE(room.GetScene()->m_IsEscape);
        EXPECT_TRUE(IsPlaying(u"ui_51_triggeritem_clicked"));
        // Entering the escape scene saved the lobby with its door gone through.
        const auto store = game.ReadStore();
        KavellTest::StoreView saved(store.get());
        EXPECT_EQ(saved.SceneMember("Ann", "lobby_escape_1", "m_Status"), "1");

        Puzzle& puzzle = *room.GetPuzzle();
        // The room's one find is hidden in its shelf: a board item stands for the zone, which is
        // enabled exactly while the item is.
        Petalwick::SceneInfo& scene = *room.GetScene();
        ASSERT_EQ(scene.m_FindList.size(), 1u);
        EXPECT_EQ(scene.m_FindList.front()->m_Name, u"glove");
        Petalwick::Item* gloveItem = room.FindItemByZoneId(String(u"H_1_glove"));
        ASSERT_NE(gloveItem, nullptr);
        EXPECT_TRUE(gloveItem->IsInPopup());
        EXPECT_EQ(gloveItem->GetName(), u"glove");
        EXPECT_EQ(gloveItem->GetDifficulty(), 1u);
        PopupActiveZone* glove = puzzle.FindActiveZone(String(u"H_1_glove"), true);
        ASSERT_NE(glove, nullptr);
        EXPECT_FALSE(glove->IsDisabled());
        gloveItem->SetActive(false);
        EXPECT_TRUE(glove->IsDisabled());
        gloveItem->SetActive(true);
        EXPECT_FALSE(glove->IsDisabled());
        ASSERT_TRUE(game.ClickOpaque("lobby_escape.shelf_spopup.H_1_glove"));
        EXPECT_TRUE(scene.m_FindList.front()->m_Found);
        EXPECT_EQ(scene.m_ItemsToWin, 0u);
        EXPECT_EQ(glove->GetItemView()->GetState(), Petalwick::PopupItemView::kGrowing);
        EXPECT_EQ(PictureFrame(*glove), 1u);
        // Left, as a won scene leaves its popups' frames, the frame ends the found animation.
        puzzle.LeavePopupFrames();
        EXPECT_EQ(glove->GetItemView()->GetState(), Petalwick::PopupItemView::kIdle);
        EXPECT_FALSE(glove->GetItemView()->GetHandle().GetAs<KavellEngine::Instance_Base>()->GetVisible());
        // Found, it is not found again.
        EXPECT_TRUE(glove->IsDisabled());
        EXPECT_FALSE(glove->Click());
        EXPECT_EQ(scene.m_ItemsToWin, 0u);

        Petalwick::ScenePopup& backroom = *puzzle.FindScenePopup(String(u"backroom_spopup"));
        EXPECT_TRUE(backroom.GetVisible());
        EXPECT_EQ(CurrentFrameNumber(puzzle, u"backroom_spopup"), 1u);
        Hover(game, "lobby_escape.backroom_spopup.painting_left");
        EXPECT_EQ(ShownMessage(room), "The hotel's founder");
        EXPECT_NE(puzzle.GetOverGlowZone(), nullptr);
        ASSERT_TRUE(game.ClickCentre("lobby_escape.backroom_spopup.door"));
        EXPECT_TRUE(IsPlaying(u"door_locked"));

        // The cabinet, an activating item of the puzzle, opens its close-up over the room.
        ASSERT_TRUE(game.ClickCentre("lobby_escape.cabinet"));
        game.Step();
        Popup& cabinet = *puzzle.FindPopup(String(u"cabinet_popup"));
        ASSERT_EQ(puzzle.GetCurrentPopup(), &cabinet);
        EXPECT_TRUE(cabinet.GetVisible());
        EXPECT_TRUE(IsPlaying(u"Popup_open"));
        ASSERT_TRUE(game.ClickCentre("lobby_escape.cabinet_popup.drawer"));
        EXPECT_EQ(CurrentFrameNumber(puzzle, u"cabinet_popup"), 2u);
        EXPECT_TRUE(IsPlaying(u"drawer_open"));
        game.Step(3);

        // The key plays its found animation, and the door of the room opens.
        ASSERT_TRUE(game.ClickOpaque("lobby_escape.cabinet_popup.key"));
        PopupActiveZone* key = puzzle.FindActiveZone(String(u"key"), true);
        ASSERT_NE(key, nullptr);
        EXPECT_TRUE(key->IsDisabled());
        EXPECT_EQ(key->GetItemView()->GetState(), Petalwick::PopupItemView::kGrowing);
        EXPECT_TRUE(IsPlaying(u"key_taken"));
        EXPECT_EQ(CurrentFrameNumber(puzzle, u"backroom_spopup"), 2u);
        ASSERT_TRUE(game.StepUntil([&] { return key->GetItemView()->GetState() == Petalwick::PopupItemView::kIdle; }, 120));

        // The close cross closes the close-up; the room plays on.
        ASSERT_TRUE(game.ClickCentre("lobby_escape.cabinet_popup.frame.cross"));
        EXPECT_FALSE(cabinet.GetVisible());
        EXPECT_EQ(puzzle.GetCurrentPopup(), nullptr);
        EXPECT_TRUE(IsPlaying(u"Popup_close"));
        game.Step(2);
        game.Close();
    }

    // Started again, the lobby leads straight back into the back room, as it was left.
    GameDriver game(user.Path());
    ASSERT_TRUE(game.StartOnMap());
    ASSERT_TRUE(game.ClickCentre("_dialogs.MapScreen.locations.lobby.bg"));
    ASSERT_TRUE(PlaysScene(game, u"lobby_escape_1"));
    Board& room = *game.GetBoard();
    Puzzle& puzzle = *room.GetPuzzle();
    EXPECT_EQ(CurrentFrameNumber(puzzle, u"backroom_spopup"), 2u);
    ASSERT_TRUE(game.ClickCentre("lobby_escape.cabinet"));
    game.Step();
    EXPECT_EQ(CurrentFrameNumber(puzzle, u"cabinet_popup"), 2u);
    PopupActiveZone* key = puzzle.FindActiveZone(String(u"key"), true);
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->IsDisabled());
    // The key's place is empty again: its taken frame is shown anew when the close-up opens.
    EXPECT_EQ(PictureFrame(*key), 1u);
    // The glove, found, stays found and its place on the shelf empty; no item stands for it.
    EXPECT_TRUE(room.GetScene()->m_FindList.front()->m_Found);
    EXPECT_EQ(room.FindItemByZoneId(String(u"H_1_glove")), nullptr);
    const PopupActiveZone& takenGlove = *puzzle.FindActiveZone(String(u"H_1_glove"), true);
    EXPECT_TRUE(takenGlove.IsDisabled());
    EXPECT_EQ(PictureFrame(takenGlove), 1u);
    ASSERT_TRUE(game.ClickCentre("lobby_escape.cabinet_popup.frame.cross"));

    // Through the open door, back into the lobby, which now has its escape scene behind it.
    Hover(game, "lobby_escape.backroom_spopup.door");
    EXPECT_EQ(ShownMessage(room), "The door is open");
    ASSERT_TRUE(game.ClickCentre("lobby_escape.backroom_spopup.door"));
    ASSERT_TRUE(game.AnswerScreen("Game_EnterOrderedLevelBalloon", 400));
    ASSERT_TRUE(PlaysScene(game, u"lobby_scene_2"));
    Board& lobby = *game.GetBoard();
    EXPECT_EQ(lobby.GetEntryMode(), Board::kBackFromEscape);
    EXPECT_EQ(lobby.GetScene()->GetEscape()->m_Status, Petalwick::kSceneCompleted);
    PopupActiveZone* door = lobby.GetPuzzle()->FindActiveZone(String(u"back_door"), true);
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->IsDisabled());
    EXPECT_EQ(PictureFrame(*door), 1u);
}

// The cabinet's close-up over the back room as a player sees it once the drawer is pulled out:
// the close-up, without a place of its own, is centred with its frame right of the side panel.
TEST(EscapeScenePlayTest, TheCabinetsCloseUpOverTheBackRoom)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    game.SeedStore({{.name = "Ann", .level = 2, .tutorialBalloons = false}}, "Ann");
    ASSERT_TRUE(game.StartOnMap());
    ASSERT_TRUE(EnterLobby(game));
    ASSERT_TRUE(game.ClickCentre("lobby.lobby_door_spopup.back_door"));
    ASSERT_TRUE(PlaysScene(game, u"lobby_escape_1"));
    ASSERT_TRUE(game.ClickCentre("lobby_escape.cabinet"));
    game.Step();
    ASSERT_TRUE(game.ClickCentre("lobby_escape.cabinet_popup.drawer"));
    ASSERT_EQ(CurrentFrameNumber(*game.GetBoard()->GetPuzzle(), u"cabinet_popup"), 2u);
    // Away from everything that answers the pointer.
    game.MoveMouse(1010, 740);
    game.Step(20);
    const GameDriver::Frame frame = game.Capture();

    const KavellTest::SampleImage room("lobby_escape/images/backroom.png");
    const KavellTest::SampleImage inside("lobby_escape/images/cabinet_inside.png");
    const KavellTest::SampleImage drawer("lobby_escape/images/cabinet_drawer_open.png");
    const KavellTest::SampleImage key("lobby_escape/images/cabinet_key.png");
    const KavellTest::SampleImage border("popups/images/popup_frame.png");
    const KavellTest::SampleImage cross("popups/images/popup_cross.png");
    // The close-up measures 606 x 482 with its frame, which lies 23 left of it and 31 above:
    // floor(222 + (1024 - 222) / 2 - 606 / 2) = 320 and floor(768 / 2 - 482 / 2) = 143. The
    // drawer lies at (60, 230) in it, the key at (224, 276), the close cross at (560, 8) in the frame.
    constexpr int kLeft = 320;
    constexpr int kTop = 143;
    constexpr int kFrameLeft = kLeft - 23;
    constexpr int kFrameTop = kTop - 31;
    using KavellTest::Rgb;
    KavellTest::CheckPixels(frame, {
        {1000, 740, Rgb(room.At(1000, 740)), "the room right of the close-up"},
        {kLeft + 30, kTop + 200, Rgb(inside.At(30, 200)), "the cabinet's inside beside its drawer"},
        {kLeft + 60 + 20, kTop + 230 + 50, Rgb(drawer.At(20, 50)), "the pulled-out drawer"},
        {kLeft + 224 + 60, kTop + 276 + 24, Rgb(key.At(60, 24)), "the key in the drawer"},
        {kFrameLeft + 10, kFrameTop + 240, Rgb(border.At(10, 240)), "the frame's left side"},
        {kFrameLeft + 560 + 8, kFrameTop + 8 + 19, Rgb(cross.At(8, 19)), "the close cross"},
    });
    if (HasFailure()) {
        return;
    }
    KavellTest::MatchGolden(frame, "escape_closeup_golden.png");
}
