/*
 * Solves the kitchen through clicks, with the puzzles split into steps that can also be run alone.
 * Small helpers press, open and close, while progress is read from the popups' frame indexes and
 * the puzzles' own state. A step that opens a close-up leaves it open, so the full play has to
 * close it before going on to the next. The first condition that fails stops the play.
 */
#include "tests/game/scenes/plays/CloseupsKitchenPlay.h"

#include <string>

#include "game/scenes/Board.h"
#include "game/scenes/FreezerCupboardPP.h"
#include "game/scenes/Popup.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/TheaterBells.h"
#include "tests/support/GameDriver.h"

namespace KavellTest {

namespace {

constexpr char kBoard[] = "closeups_kitchen.";
constexpr char kMonitorNumber[] = "5551234";
constexpr char kFrontDeskNumber[] = "5559876";

// Null when the board or its puzzle is not there, so callers have one pointer to test.
Petalwick::Popup* FindPopup(GameDriver& game, const char16_t* id)
{
    Petalwick::Puzzle* puzzle = game.GetBoard() ? game.GetBoard()->GetPuzzle() : nullptr;
    return puzzle ? puzzle->FindAnyPopup(KavellEngine::String(id)) : nullptr;
}

// The path starts below the board. The steps run even after a missed click, and the result tells
// of the click alone, so its effect has to be checked by the caller.
bool Press(GameDriver& game, const std::string& path, int steps = 3)
{
    const bool clicked = game.ClickCentre(kBoard + path);
    game.Step(steps);
    return clicked;
}

} // namespace

bool OpenKitchenCloseUp(GameDriver& game, const std::string& zone, const char16_t* popup)
{
    // Looked up before the click, so that a null popup fails at once and not after 120 steps of
    // waiting.
    Petalwick::Popup* opened = FindPopup(game, popup);
    if (!opened || !game.ClickCentre(kBoard + std::string("kitchen_spopup.") + zone) ||
        !game.StepUntil([&] { return opened->IsOpen() && opened->GetVisible(); }, 120)) {
        return false;
    }
    game.Step(10);
    return true;
}

bool CloseKitchenCloseUp(GameDriver& game, const std::string& popup)
{
    // Needs a board with a puzzle. Closed means that the puzzle has no current popup at all, not
    // merely that this one went.
    const bool clicked = game.ClickCentre(kBoard + popup + ".frame.cross");
    return clicked && game.StepUntil([&] { return !game.GetBoard()->GetPuzzle()->GetCurrentPopup(); }, 120);
}

// The handle rings the sequence first, and each bell is rung once the last has stopped.
bool RingTheBellsBack(GameDriver& game)
{
    const std::string logic = "kitchen_bells_popup.bells.";
    // Without its last dot the prefix is the path of the bells themselves; with it, it begins the
    // paths of their buttons.
    auto* bells = dynamic_cast<Petalwick::TheaterBells*>(game.Find(kBoard + logic.substr(0, logic.size() - 1)));
    Petalwick::Popup* popup = FindPopup(game, u"kitchen_bells_popup");
    // Reads bells unchecked, so it may run only after the null test that begins the condition
    // below.
    const auto waiting = [&] { return bells->GetState() == Petalwick::TheaterBells::kWaiting; };
    // The demonstration is looked for one step after the turner is pressed; a longer pause could
    // miss that state.
    if (!bells || !popup || !OpenKitchenCloseUp(game, "bells", u"kitchen_bells_popup") || !Press(game, logic + "turner", 1) ||
        bells->GetState() != Petalwick::TheaterBells::kDemonstration || !game.StepUntil(waiting, 300)) {
        return false;
    }
    for (const int32_t bell : Petalwick::TheaterBells::kSequence) {
        if (!game.StepUntil(waiting, 120) || !Press(game, logic + "button_" + std::to_string(bell), 1)) {
            return false;
        }
    }
    return game.StepUntil([&] { return popup->GetFrameIndex() == 1; }, 120);
}

bool DialOnTheKitchenPhone(GameDriver& game, const std::string& number)
{
    if (!OpenKitchenCloseUp(game, "phone", u"kitchen_phone_popup")) {
        return false;
    }
    for (const char digit : number) {
        if (!Press(game, std::string("kitchen_phone_popup.keys.key") + digit)) {
            return false;
        }
    }
    return true;
}

// Each place in turn gets a tub of its shelf's flavour from a place that is wrong too, so every
// swap puts at least one tub right.
bool SortTheFreezerCupboard(GameDriver& game)
{
    const auto* cupboard = dynamic_cast<const Petalwick::FreezerCupboardPP*>(game.Find(kBoard + std::string("kitchen_cupboard_panel")));
    if (!cupboard) {
        return false;
    }
    const Petalwick::TilePositions& targets = cupboard->GetGoodPositions();
    const std::string pieces = "freezer_cupboard_spopup.freezer_cupboard_logic.item_";
    for (int32_t place = 0; place < Petalwick::kFreezerCupboardPieces; ++place) {
        const Petalwick::TilePositions& shown = cupboard->GetPositions();
        if (Petalwick::IsTileRight(shown, targets, place)) {
            continue;
        }
        // Earlier places are right by now, so the search starts after this one. With flavours A,
        // A, B wanted and B, A, A shown, place 0 passes over place 1, whose A is right already,
        // and takes place 2: one swap sorts all three.
        int32_t holder = place + 1;
        while (holder < Petalwick::kFreezerCupboardPieces &&
               (shown[static_cast<size_t>(holder)] != targets[static_cast<size_t>(place)] ||
                Petalwick::IsTileRight(shown, targets, holder))) {
            ++holder;
        }
        // Places count from 0 and items from 1, so place 0 and holder 2 press item_1 and item_3.
        // The end of the search is tested first, before anything is clicked. The last test reads
        // shown after the swap, so shown must refer to the cupboard's live positions.
        if (holder == Petalwick::kFreezerCupboardPieces || !Press(game, pieces + std::to_string(place + 1), 2) ||
            !Press(game, pieces + std::to_string(holder + 1), 2) || !Petalwick::IsTileRight(shown, targets, place)) {
            return false;
        }
    }
    return cupboard->WasWin();
}

bool TypeOnTheFreezerLock(GameDriver& game, const std::string& keys)
{
    for (const char key : keys) {
        if (!Press(game, std::string("kitchen_freezer_popup.freezer.keyboard.key_") + key)) {
            return false;
        }
    }
    return true;
}

bool PlayCloseupsKitchen(GameDriver& game)
{
    Petalwick::Popup* monitor = FindPopup(game, u"Screen_spopup");
    Petalwick::Popup* freezer = FindPopup(game, u"kitchen_freezer_popup");
    // The conditions run from left to right, so their order is the order of play. The monitor and
    // the freezer must reach frame 1 while the phone or the lock is still open; only then is the
    // cross clicked.
    if (!monitor || !freezer || !RingTheBellsBack(game) || !CloseKitchenCloseUp(game, "kitchen_bells_popup") ||
        !DialOnTheKitchenPhone(game, kMonitorNumber) || !game.StepUntil([&] { return monitor->GetFrameIndex() == 1; }, 60) ||
        !CloseKitchenCloseUp(game, "kitchen_phone_popup") || !SortTheFreezerCupboard(game) ||
        !OpenKitchenCloseUp(game, "click_panel", u"kitchen_freezer_popup") || !TypeOnTheFreezerLock(game, "42e") ||
        !game.StepUntil([&] { return freezer->GetFrameIndex() == 1; }, 60) ||
        !CloseKitchenCloseUp(game, "kitchen_freezer_popup") || !DialOnTheKitchenPhone(game, kFrontDeskNumber)) {
        return false;
    }
    // The phone stays open here. The board is fetched anew on each check, and a missing one counts
    // as not won yet.
    return game.StepUntil([&] { return game.GetBoard() && game.GetBoard()->IsWonOrWinning(); }, 120);
}

} // namespace KavellTest
