#pragma once

#include <string>

#include "engine/scene/Instance_Text.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/PopupPanel.h"
#include "tests/game/scenes/PuzzleFixture.h"

namespace PetalwickTest {

// A scene whose popups hold the logic of a location: the panels of every location class, each
// a definition "<class>_panel" whose movie class is that class, with the lists, counters and
// texts the class looks for, and the scene popups the locations move on.
class LocationFixture : public PuzzleFixture {
protected:
    void SetUp() override;

    // On a new board, as a first visit: loads the file, lets the popups get ready and initialises
    // them; the board has finished its set-up.
    bool Load(const std::string& puzzleXml);
    // The same scene visited again: what the last board saved is loaded on a new one.
    void Reload();
    template <typename Panel>
    Panel* PanelOf(const char* className) const
    {
        return dynamic_cast<Panel*>(BoardChild(std::string(className) + "_panel"));
    }
    // Clicks the zone of the current frames of the puzzle's popups.
    void Click(const char16_t* zoneId);
    Petalwick::PopupActiveZone* Zone(const char16_t* zoneId) const;
    Petalwick::Popup& ScenePopup(const char16_t* id) const;
    // The text at the path below the board.
    std::string Text(const std::string& path) const;
    // How often the board was asked for the call since the last look.
    int Calls(const std::string& call);
};

// A scene popup "room_spopup" whose two frames (the second sending its change) hold the zones (each "id" clicked with
// disable_zone, or given as its whole element when it starts with "<") and names the panel of
// the class; further scene popups by id, each of three frames.
std::string LocationPuzzle(const std::string& className, const std::string& zones,
                           const std::string& otherPopups = std::string(), const std::string& items = std::string());

} // namespace PetalwickTest
