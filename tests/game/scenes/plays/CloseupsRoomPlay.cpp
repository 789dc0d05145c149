#include "tests/game/scenes/plays/CloseupsRoomPlay.h"

#include <algorithm>
#include <string>

#include "engine/scene/Instance_Movie.h"
#include "engine/scene/Screen.h"
#include "game/scenes/Board.h"
#include "game/scenes/Conservatory.h"
#include "game/scenes/CupboardPP.h"
#include "game/scenes/Popup.h"
#include "game/scenes/Puzzle.h"
#include "tests/support/GameDriver.h"

namespace KavellTest {

namespace {

bool OpenCloseUp(GameDriver& game, const std::string& zone, const char16_t* popup)
{
    Petalwick::Puzzle* puzzle = game.GetBoard()->GetPuzzle();
    if (!puzzle || !game.ClickCentre("closeups.closeups_spopup." + zone)) {
        return false;
    }
    Petalwick::Popup* opened = puzzle->FindPopup(KavellEngine::String(popup));
    if (!game.StepUntil([&] { return opened && opened->IsOpen() && opened->GetVisible(); }, 120)) {
        return false;
    }
    game.Step(10);
    return true;
}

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
        const auto holder = static_cast<int32_t>(std::find(shown.begin(), shown.end(), place) - shown.begin());
        if (holder == place) {
            continue;
        }
        for (const int32_t piece : {place, holder}) {
            if (!game.ClickCentre("closeups.cupboard_popup.cupboard_logic.item_" + std::to_string(piece + 1))) {
                return false;
            }
            game.Step(2);
        }
    }
    return cupboard->WasWin();
}

// From 1, each wheel is turned on to 4, 0 and 7, one finished turn at a time, and the handle
// pulled.
bool OpenSafe(GameDriver& game)
{
    const std::string keyboard = "closeups.safe_popup.safe.safe_keyboard.";
    const int turns[] = {3, 9, 6};
    for (int wheel = 1; wheel <= 3; ++wheel) {
        const auto* movie =
            dynamic_cast<const KavellEngine::Instance_Movie*>(game.Find(keyboard + "number_" + std::to_string(wheel)));
        for (int turn = 0; turn < turns[wheel - 1]; ++turn) {
            if (!movie || !game.ClickCentre(keyboard + "click_number_" + std::to_string(wheel)) ||
                !game.StepUntil([&] { return !movie->GetPlaying(); }, 120)) {
                return false;
            }
        }
    }
    const auto* popup = dynamic_cast<const Petalwick::Popup*>(game.Find("closeups.safe_popup"));
    return popup && game.ClickCentre(keyboard + "click_Safe") &&
           game.StepUntil([&] { return popup->GetFrameIndex() == 1; }, 60);
}

bool OpenAndCloseAlbum(GameDriver& game)
{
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

bool PlayCloseupsRoom(GameDriver& game)
{
    if (!game.GetBoard() || !OpenCloseUp(game, "bracelet_box", u"bracelet_popup")) {
        return false;
    }
    for (const char* charm : {"charm_rose", "charm_heart", "charm_bell"}) {
        if (!game.ClickCentre(std::string("closeups.bracelet_popup.") + charm)) {
            return false;
        }
        game.Step(5);
    }
    if (!CloseCloseUp(game, "bracelet_popup") || !OpenCloseUp(game, "cupboard", u"cupboard_popup") || !SortCupboard(game) ||
        !CloseCloseUp(game, "cupboard_popup") || !OpenCloseUp(game, "plant", u"plant_popup") ||
        !dynamic_cast<const Petalwick::Conservatory*>(game.Find("closeups.closeups_plant_panel")) ||
        !CloseCloseUp(game, "plant_popup") || !OpenCloseUp(game, "safe", u"safe_popup") || !OpenSafe(game) ||
        !CloseCloseUp(game, "safe_popup") || !OpenAndCloseAlbum(game) || !OpenCloseUp(game, "phone", u"phone_popup")) {
        return false;
    }
    // The room's code, the line's, and the call.
    for (const char key : std::string("3142718c")) {
        if (!game.ClickCentre(std::string("closeups.phone_popup.logic.keyboard.key_") + key)) {
            return false;
        }
        game.Step(3);
    }
    return game.StepUntil([&] { return game.GetBoard() && game.GetBoard()->IsWonOrWinning(); }, 120);
}

} // namespace KavellTest
