/*
 * Plays the jeweller's visit and, on the way, checks two things a plain win would not show: that
 * the window's view covers the side panel, and that a wrong pair is refused. The window is opened
 * and closed first, then the trays popup is solved. Its frame index serves as the count of trays
 * done, and the message's button ends the scene.
 */
#include "tests/game/scenes/plays/CloseupsTraysPlay.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/CheckBox.h"
#include "game/scenes/Board.h"
#include "game/scenes/FakeEmpty.h"
#include "game/scenes/Popup.h"
#include "game/scenes/Puzzle.h"
#include "tests/support/GameDriver.h"

namespace KavellTest {

namespace {

constexpr char kTrays[] = "closeups.trays_popup.";

bool Tick(GameDriver& game, const std::string& piece)
{
    // The three steps pass even after a missed click, and the result tells of the click alone.
    const bool clicked = game.ClickCentre(kTrays + piece);
    game.Step(3);
    return clicked;
}

// The view from the window keeps the side panel's list out of reach while it is open.
bool LookOutOfTheWindow(GameDriver& game, Petalwick::Puzzle& puzzle)
{
    Petalwick::Popup* view = puzzle.FindPopup(KavellEngine::String(u"window_popup"));
    if (!view || !game.ClickCentre("closeups.Trays_spopup.window") ||
        !game.StepUntil([&] { return view->IsOpen() && view->GetVisible(); }, 120)) {
        return false;
    }
    game.Step(10);
    // The panel has to be visible, modal and in front while the view is open; being visible alone
    // would not prove that the list is out of reach.
    const auto* panel = dynamic_cast<const Petalwick::FakeEmpty*>(game.Find("closeups.closeups_window_panel"));
    if (!panel || !panel->GetVisible() || !panel->IsModal() || !panel->IsToFront()) {
        return false;
    }
    // Both must go, the popup and its panel, before the jewel box can be tried.
    return game.ClickCentre("closeups.window_popup.frame.cross") &&
           game.StepUntil([&] { return !puzzle.GetCurrentPopup() && !panel->GetVisible(); }, 120);
}

} // namespace

bool PlayCloseupsTrays(GameDriver& game)
{
    Petalwick::Puzzle* puzzle = game.GetBoard() ? game.GetBoard()->GetPuzzle() : nullptr;
    Petalwick::Popup* trays = puzzle ? puzzle->FindPopup(KavellEngine::String(u"trays_popup")) : nullptr;
    if (!trays || !LookOutOfTheWindow(game, *puzzle) || !game.ClickCentre("closeups.Trays_spopup.jewel_box") ||
        !game.StepUntil([&] { return trays->IsOpen() && trays->GetVisible(); }, 120)) {
        return false;
    }
    game.Step(10);
    // A ruby and the emerald are no pair: the tray is unticked and stays.
    if (!Tick(game, "tray_1.combination_1") || !Tick(game, "tray_1.gem_2") || trays->GetFrameIndex() != 0) {
        return false;
    }
    // The frame alone shows that the tray stayed; this shows that its first gem was unticked, so
    // that the right pair below starts with a fresh tick.
    const auto* ruby = dynamic_cast<const KavellEngine::CheckBox*>(game.Find(std::string(kTrays) + "tray_1.combination_1"));
    if (!ruby || ruby->GetChecked()) {
        return false;
    }
    for (int tray = 1; tray <= 2; ++tray) {
        const std::string name = "tray_" + std::to_string(tray) + ".";
        // Tray 1 is solved on frame 0 and moves the popup to frame 1, tray 2 moves it to frame 2,
        // so the index to wait for equals the tray's number.
        if (!Tick(game, name + "combination_1") || !Tick(game, name + "combination_2") ||
            !game.StepUntil([&] { return trays->GetFrameIndex() == tray; }, 30)) {
            return false;
        }
        game.Step(5);
    }
    return game.ClickCentre(std::string(kTrays) + "you_win_message.okButton") &&
           game.StepUntil([&] { return game.GetBoard() && game.GetBoard()->IsWonOrWinning(); }, 120);
}

} // namespace KavellTest
