/*
 * Spots the differences tray by tray, reading from the panel which tray is up and what is found
 * already. A finished tray asks for the next frame, and the play waits until the panel has moved
 * on before it spots again. After the last tray a paper is clicked to win the scene.
 */
#include "tests/game/scenes/plays/HotelBakeryScene2Play.h"

#include "game/scenes/Bakery2.h"
#include "tests/game/scenes/plays/LocationPlay.h"

namespace KavellTest {

namespace {

constexpr char kTrays[] = "trays_spopup";

// Tray 2, difference 3, side 1 gives tray_2.mark_3_1 inside the trays popup.
std::string MarkPath(int tray, int difference, int side)
{
    return LocationZonePath(kTrays, "tray_" + std::to_string(tray) + ".mark_" + std::to_string(difference) + "_" +
                                        std::to_string(side));
}

// The tray's frame has been entered and its marks listen to the panel.
bool TrayShown(GameDriver& game)
{
    const Petalwick::Bakery2* panel = FindDifferencesPanel(game);
    return panel && !panel->NeedsGotoNextFrame() && game.Find(MarkPath(panel->GetCurrentTray(), 1, 1));
}

} // namespace

Petalwick::Bakery2* FindDifferencesPanel(GameDriver& game)
{
    return dynamic_cast<Petalwick::Bakery2*>(FindLocationPanel(game, "hotel_bakery_scene_2_panel"));
}

bool SpotTray(GameDriver& game, int side)
{
    Petalwick::Bakery2* panel = FindDifferencesPanel(game);
    if (!panel || !game.StepUntil([&] { return TrayShown(game); }, 30)) {
        return false;
    }
    // Kept for the whole loop, so the paths stay with the tray that was shown at the start.
    const int tray = panel->GetCurrentTray();
    for (int k = 1; k <= Petalwick::Bakery2::kDifferences && !panel->NeedsGotoNextFrame(); ++k) {
        // Marks count from 1 and the found flags from 0. Differences found earlier are passed
        // over, so a half-finished tray can be completed.
        if (panel->GetCurrentTrayPosition()[static_cast<size_t>(k - 1)]) {
            continue;
        }
        if (!game.ClickCentre(MarkPath(tray, k, side))) {
            return false;
        }
        game.Step(2);
    }
    return panel->NeedsGotoNextFrame();
}

bool PlayHotelBakeryScene2(GameDriver& game)
{
    Petalwick::Bakery2* panel = FindDifferencesPanel(game);
    // A null panel skips the loop and fails at the return below.
    while (panel && panel->GetTraysLeft() > 0) {
        if (!SpotTray(game)) {
            return false;
        }
        // The tray's countdown moves the popup on.
        if (!game.StepUntil([&] { return !panel->NeedsGotoNextFrame(); }, Petalwick::Bakery2::kCountdownFrames + 20)) {
            return false;
        }
    }
    return panel && game.StepUntil([&] { return panel->WasWin(); }, 30) &&
           ClickLocationZone(game, "pause_logic_spopup", "click_paper") && LocationWon(game);
}

} // namespace KavellTest
