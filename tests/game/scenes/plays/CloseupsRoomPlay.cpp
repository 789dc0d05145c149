/*
 * Plays the sitting room from the bracelet to the telephone, one close-up after another, as a
 * single chain that stops at the first failure. The combination locks share two helpers: one
 * expands turns per wheel into a list of presses, the other makes the presses and waits for the
 * wheels to stop. The lock helpers expect their close-up to be open already, and the caller closes
 * it afterwards, except for the wooden box, whose message can be read only from the room.
 */
#include "tests/game/scenes/plays/CloseupsRoomPlay.h"

#include <algorithm>
#include <string>

#include "engine/scene/Instance_Movie.h"
#include "engine/scene/Instance_Text.h"
#include "engine/scene/Screen.h"
#include "game/scenes/Board.h"
#include "game/scenes/Conservatory.h"
#include "game/scenes/CupboardPP.h"
#include "game/scenes/GamePanel.h"
#include "game/scenes/Popup.h"
#include "game/scenes/Puzzle.h"
#include "tests/support/GameDriver.h"

namespace KavellTest {

namespace {

// Succeeds once the puzzle has no current popup, which leaves the room free for the next zone's
// click.
bool CloseCloseUp(GameDriver& game, const std::string& popup)
{
    const bool clicked = game.ClickCentre("closeups." + popup + ".frame.cross");
    return clicked && game.StepUntil([&] { return !game.GetBoard()->GetPuzzle()->GetCurrentPopup(); }, 120);
}

// Each place in turn gets its own picture: the piece there and the piece that shows it are
// ticked, so at most one swap a place.
bool SortCupboard(GameDriver& game)
{
    const auto* cupboard = dynamic_cast<const Petalwick::CupboardPP*>(game.Find("closeups.closeups_cupboard_panel"));
    if (!cupboard) {
        return false;
    }
    for (int32_t place = 0; place < Petalwick::kCupboardPieces; ++place) {
        const Petalwick::TilePositions& shown = cupboard->GetPositions();
        // The position of picture number place among those shown. With 2, 0, 1 shown, place 0
        // finds its picture at 1, and the swap gives 0, 2, 1; place 1 then finds its own at 2, and
        // two swaps have sorted the three. Places already done are not disturbed, since their
        // pictures are never looked for again.
        const auto holder = static_cast<int32_t>(std::find(shown.begin(), shown.end(), place) - shown.begin());
        if (holder == place) {
            continue;
        }
        // Items are numbered from 1 by the place they are in, not by their picture.
        for (const int32_t piece : {place, holder}) {
            if (!game.ClickCentre("closeups.cupboard_popup.cupboard_logic.item_" + std::to_string(piece + 1))) {
                return false;
            }
            game.Step(2);
        }
    }
    return cupboard->WasWin();
}

const Petalwick::Popup* FindPopup(GameDriver& game, const std::string& popup)
{
    return dynamic_cast<const Petalwick::Popup*>(game.Find("closeups." + popup));
}

// From 1, each wheel is turned on to 4, 0 and 7, and the handle pulled.
bool OpenSafe(GameDriver& game)
{
    const std::string keyboard = "closeups.safe_popup.safe.safe_keyboard.";
    const Petalwick::Popup* popup = FindPopup(game, "safe_popup");
    // The list holds turns, not digits: 3 turns take 1 to 4, 9 take it past 9 to 0, and 6 take it
    // to 7. The handle is clicked after the last wheel has stopped, and frame 1 is the open safe.
    return popup && TurnCloseUpWheels(game, keyboard, "click_number_", WheelByWheel({3, 9, 6})) &&
           game.ClickCentre(keyboard + "click_Safe") && game.StepUntil([&] { return popup->GetFrameIndex() == 1; }, 60);
}

// The listening device is put on the lock, and from 1 the wheels are turned on to 2, 5, 8 and 1;
// the last wheel to stop opens the door.
bool OpenWallSafe(GameDriver& game)
{
    const Petalwick::Popup* popup = FindPopup(game, "safelock_popup");
    // Both are waited for, the popup's new frame and the lock on it, because the wheels pressed
    // next are children of that lock.
    if (!popup || !game.ClickCentre("closeups.safelock_popup.listening_device") ||
        !game.StepUntil([&] { return popup->GetFrameIndex() == 1 && game.Find("closeups.safelock_popup.lock"); }, 60)) {
        return false;
    }
    game.Step(2);
    // The fourth wheel is to show 1 and starts there, so it gets 0 turns and is not pressed; the
    // third is the last to move. No handle follows, and frame 2 tells that the door is open.
    return TurnCloseUpWheels(game, "closeups.safelock_popup.lock.safe_keyboard.", "click_number_",
                             WheelByWheel({1, 4, 7, 0})) &&
           game.StepUntil([&] { return popup->GetFrameIndex() == 2; }, 60);
}

// From 1, the reels are turned on to 3, 1 and 6; the lid then lifts until it stands open, and
// the box in the room tells of the list inside.
bool OpenWoodenBox(GameDriver& game)
{
    const Petalwick::Popup* popup = FindPopup(game, "woodenbox_popup");
    // The second reel already stands at 1 and is left alone. The lid is waited for until the popup
    // is on frame 2 and has stopped playing, so the cross is not clicked in the middle of the
    // movement.
    if (!popup ||
        !TurnCloseUpWheels(game, "closeups.woodenbox_popup.box.keyboard.", "turn_reel_", WheelByWheel({2, 0, 5})) ||
        !game.StepUntil([&] { return popup->GetFrameIndex() == 2 && !popup->GetPlaying(); }, 240) ||
        !CloseCloseUp(game, "woodenbox_popup")) {
        return false;
    }
    const Petalwick::GamePanel* panel = game.GetBoard()->GetPanel();
    // The text is looked up again on each check, and a missing one means not told yet. The panel
    // is tested before the first call, since this reads it unchecked.
    const auto tells = [&] {
        const auto* shown =
            panel->FindChildByPath(KavellEngine::String(u"messages.text1")).GetAs<KavellEngine::Instance_Text>();
        return shown && shown->GetTextString() == u"It's open! The list must be inside.";
    };
    const bool told = panel && game.MoveMouseToCentre("closeups.closeups_spopup.click_wooden_box") &&
                      game.StepUntil(tells, 30);
    // Done whether or not the message came, so the pointer does not stay on the box.
    game.MoveMouse(1000, 20);
    return told;
}

bool OpenAndCloseAlbum(GameDriver& game)
{
    // The album is a screen and not a popup of the puzzle, so its opening and closing are followed
    // by the screen's name and the board's state: paused while it shows, playing again afterwards.
    if (!game.ClickCentre("closeups.album") ||
        !game.StepUntil([&] { return game.IsScreenOpen("_dialogs.Album Open_p1"); }, 120) ||
        game.GetBoard()->GetState() != Petalwick::Board::kPaused) {
        return false;
    }
    game.Step(30);
    return game.ClickCentre("_dialogs.Album Open_p1.Close_btn") &&
           game.StepUntil([&] { return game.GetBoard()->GetState() == Petalwick::Board::kPlaying; }, 200);
}

} // namespace

bool OpenRoomCloseUp(GameDriver& game, const std::string& zone, const char16_t* popup)
{
    Petalwick::Puzzle* puzzle = game.GetBoard()->GetPuzzle();
    if (!puzzle || !game.ClickCentre("closeups.closeups_spopup." + zone)) {
        return false;
    }
    // Looked up after the click. A null popup is not refused at once but lets the wait run out,
    // which gives false as well. The board itself must exist, which the full play tests before its
    // first call.
    Petalwick::Popup* opened = puzzle->FindPopup(KavellEngine::String(popup));
    if (!game.StepUntil([&] { return opened && opened->IsOpen() && opened->GetVisible(); }, 120)) {
        return false;
    }
    game.Step(10);
    return true;
}

bool TurnCloseUpWheels(GameDriver& game, const std::string& keyboard, const std::string& button,
                       const std::vector<int>& wheels)
{
    for (const int wheel : wheels) {
        // The button and its number movie share the keyboard prefix, which must end in a dot, and
        // the wheel's number from 1. Waiting for the movie to stop keeps the next press from
        // falling into a turn; an empty list presses nothing and succeeds.
        const auto* movie =
            dynamic_cast<const KavellEngine::Instance_Movie*>(game.Find(keyboard + "number_" + std::to_string(wheel)));
        if (!movie || !game.ClickCentre(keyboard + button + std::to_string(wheel)) ||
            !game.StepUntil([&] { return !movie->GetPlaying(); }, 120)) {
            return false;
        }
    }
    return true;
}

std::vector<int> WheelByWheel(const std::vector<int>& turns)
{
    std::vector<int> presses;
    for (size_t wheel = 0; wheel < turns.size(); ++wheel) {
        // Turns of 2, 0 and 5 give 1, 1, 3, 3, 3, 3, 3. A negative count must not be passed, as
        // the cast would make it huge.
        presses.insert(presses.end(), static_cast<size_t>(turns[wheel]), static_cast<int>(wheel) + 1);
    }
    return presses;
}

bool PlayCloseupsRoom(GameDriver& game)
{
    if (!game.GetBoard() || !OpenRoomCloseUp(game, "bracelet_box", u"bracelet_popup")) {
        return false;
    }
    // Only the clicks are checked here; five steps pass after each charm before the next is tried.
    for (const char* charm : {"charm_rose", "charm_heart", "charm_bell"}) {
        if (!game.ClickCentre(std::string("closeups.bracelet_popup.") + charm)) {
            return false;
        }
        game.Step(5);
    }
    if (!CloseCloseUp(game, "bracelet_popup") || !OpenRoomCloseUp(game, "cupboard", u"cupboard_popup") ||
        !SortCupboard(game) || !CloseCloseUp(game, "cupboard_popup") || !OpenRoomCloseUp(game, "plant", u"plant_popup") ||
        !dynamic_cast<const Petalwick::Conservatory*>(game.Find("closeups.closeups_plant_panel")) ||
        !CloseCloseUp(game, "plant_popup") || !OpenRoomCloseUp(game, "safe", u"safe_popup") || !OpenSafe(game) ||
        !CloseCloseUp(game, "safe_popup") || !OpenRoomCloseUp(game, "wall_safe", u"safelock_popup") ||
        !OpenWallSafe(game) || !CloseCloseUp(game, "safelock_popup") ||
        !OpenRoomCloseUp(game, "click_wooden_box", u"woodenbox_popup") || !OpenWoodenBox(game) ||
        !OpenAndCloseAlbum(game) || !OpenRoomCloseUp(game, "phone", u"phone_popup")) {
        return false;
    }
    // The room's code, the line's, and the call.
    for (const char key : std::string("3142718c")) {
        if (!game.ClickCentre(std::string("closeups.phone_popup.logic.keyboard.key_") + key)) {
            return false;
        }
        game.Step(3);
    }
    // Nothing closes the phone, as the call ends the scene.
    return game.StepUntil([&] { return game.GetBoard() && game.GetBoard()->IsWonOrWinning(); }, 120);
}

} // namespace KavellTest
