#pragma once

#include <string>

#include "tests/support/GameDriver.h"

namespace KavellTest {

// A visit to a scene as a player makes it from the map, before and after the moves that win it:
// the scenes' play functions start with their scene playing and end once it is won, and these
// take the player there and back.

// Clicks the location's view on the map ("lobby") and answers what comes before its scene as a
// player does (the location's letter, a balloon that opens on every visit), until the scene of
// that name plays and takes clicks, or waits under a screen of its own (the wedding's photo
// album); false when it never does.
bool EnterSceneFromMap(GameDriver& game, const std::string& view, const std::string& scene, int limit = 900);

// Closes the open tutorial balloons and letters with their own buttons; whether any was open.
bool AnswerOpenScreens(GameDriver& game);

// Answers the balloon of that name once it opens, and the other tips shown on the way to a player
// who has the balloons on; false when it does not open within `limit` steps.
bool AnswerBalloonAmongTips(GameDriver& game, const std::string& balloon, int limit);

// A won scene left the way its end offers: its end-of-scene message clicked once it takes clicks,
// or the shop's map button; true once the map runs.
bool LeaveWonSceneForMap(GameDriver& game, int limit = 900);

// Whether the board has won its scene, or is on its way there.
bool SceneWon(const GameDriver& game);

} // namespace KavellTest
