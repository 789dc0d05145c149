#include "tests/game/scenes/plays/CloseupsTraysPlay.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/CheckBox.h"
#include "game/scenes/Board.h"
#include "game/scenes/Popup.h"
#include "game/scenes/Puzzle.h"
#include "tests/support/GameDriver.h"

namespace KavellTest {

namespace {

constexpr char kTrays[] = "closeups.trays_popup.";

bool Tick(GameDriver& game, const std::string& piece)
{
    const bool clicked = game.ClickCentre(kTrays + piece);
    game.Step(3);
    return clicked;
}

} // namespace

bool PlayCloseupsTrays(GameDriver& game)
{
    Petalwick::Puzzle* puzzle = game.GetBoard() ? game.GetBoard()->GetPuzzle() : nullptr;
    Petalwick::Popup* trays = puzzle ? puzzle->FindPopup(KavellEngine::String(u"trays_popup")) : nullptr;
    if (!trays || !game.ClickCentre("closeups.Trays_spopup.jewel_box") ||
        !game.StepUntil([&] { return trays->IsOpen() && trays->GetVisible(); }, 120)) {
        return false;
    }
    game.Step(10);
    // A ruby and the emerald are no pair: the tray is unticked and stays.
    if (!Tick(game, "tray_1.combination_1") || !Tick(game, "tray_1.gem_2") || trays->GetFrameIndex() != 0) {
        return false;
    }
    const auto* ruby = dynamic_cast<const KavellEngine::CheckBox*>(game.Find(std::string(kTrays) + "tray_1.combination_1"));
    if (!ruby || ruby->GetChecked()) {
        return false;
    }
    for (int tray = 1; tray <= 2; ++tray) {
        const std::string name = "tray_" + std::to_string(tray) + ".";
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
