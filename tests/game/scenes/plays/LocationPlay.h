#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/GameDriver.h"

namespace Petalwick {
class PopupActiveZone;
class PopupPanel;
}

// What the plays of the find-list locations share: the locations of levels 8 to 11 lie on the
// board "findlist", and the player clicks the zones of their scene popups.
namespace KavellTest {

// The path of a zone's picture: "findlist.<popup>.<zone>".
std::string LocationZonePath(const std::string& popup, const std::string& zone);
// The zone of the current frames of the scene's popups; null when there is none.
Petalwick::PopupActiveZone* FindLocationZone(GameDriver& game, const std::string& zone);
// A click at the centre of the zone's picture and a few steps for its script; false when the
// zone is missing or disabled.
bool ClickLocationZone(GameDriver& game, const std::string& popup, const std::string& zone);
// The zones one after another, leaving out those already taken (disabled); false at the first
// that is missing or cannot be clicked.
bool ClickLocationZones(GameDriver& game, const std::string& popup, const std::vector<std::string>& zones);
// Names numbered from 1: "H_1_Egg_" and 3 give H_1_Egg_1 to H_1_Egg_3.
std::vector<std::string> NumberedZones(const std::string& prefix, int count, const std::string& suffix = std::string());
// The board is won, or winning.
bool LocationWon(GameDriver& game);
// The text of the board's instance at the path below "findlist".
std::string LocationText(GameDriver& game, const std::string& path);
// The location panel of that name on the board.
Petalwick::PopupPanel* FindLocationPanel(GameDriver& game, const std::string& name);
// The location panel of that name as the class it is; null when it is missing or another one.
template <typename Panel>
Panel* FindLocationPanelAs(GameDriver& game, const std::string& name)
{
    return dynamic_cast<Panel*>(FindLocationPanel(game, name));
}
// Steps until the board playing is that scene's and takes clicks (a way into or back from an
// escape scene passes through the map's loading).
bool EnterLocationScene(GameDriver& game, const char16_t* scene);
// The escape scene of that name was won: its board is won, or the board playing is another one.
bool EscapeWon(GameDriver& game, const char16_t* escape);
// Steps until the board is that scene's again and won: an escape scene won leads back into its
// scene, which wins at once when all else was done there.
bool ReturnWon(GameDriver& game, const char16_t* scene);
// From the map: the location's view clicked ("lobby"), and the steps until that scene plays.
bool EnterLocation(GameDriver& game, const char* view, const char16_t* scene);
// From the map into a scene that greets the player with the balloon of that name on every visit:
// the view clicked, the balloon answered, and the steps until the scene plays.
bool EnterLocationPastBalloon(GameDriver& game, const char* view, const char16_t* scene, const char* balloon);
// A player of that level, with the tutorial balloons off, started on the map and gone into the
// location's scene.
bool StartInLocation(GameDriver& game, int32_t level, const char* view, const char16_t* scene);
// Every zone the find list of the panel (a location with a list of its own) still wants, clicked
// in list order; false when the panel is missing or a zone cannot be clicked.
bool FindListedZones(GameDriver& game, const std::string& panel, const std::string& popup);

} // namespace KavellTest
