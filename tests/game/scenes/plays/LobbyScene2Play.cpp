/*
 * Plays the lobby's second scene by way of its back room. PlayLobbyScene2 goes through the staff
 * door, hands over to PlayLobbyEscape1, and works through the find list once the lobby plays
 * again. Both changes of scene wait in PlaysScene, and the first step that fails ends the play.
 */
#include "tests/game/scenes/plays/LobbyScene2Play.h"

#include "game/scenes/Board.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/PopupItemView.h"
#include "game/scenes/Puzzle.h"
#include "tests/game/scenes/plays/FindListPlay.h"
#include "tests/game/scenes/plays/SceneVisit.h"

namespace KavellTest {

using KavellEngine::String;

namespace {

// Steps until the scene of that name plays and takes clicks, answering what opens on the way.
bool PlaysScene(GameDriver& game, const char16_t* scene)
{
    // The board is fetched anew at each step, since a change of scene can replace it; after 900
    // steps the wait is given up.
    for (int step = 0; step < 900; ++step) {
        const Petalwick::Board* board = game.GetBoard();
        if (game.BoardPlays() && board->GetScene()->m_Name == String(scene) && board->IsInputReady()) {
            return true;
        }
        AnswerOpenScreens(game);
        game.Step();
    }
    return false;
}

} // namespace

bool PlayLobbyEscape1(GameDriver& game)
{
    if (!game.ClickOpaque("lobby_escape.shelf_spopup.H_1_glove") || !game.ClickCentre("lobby_escape.cabinet")) {
        return false;
    }
    game.Step();
    if (!game.ClickCentre("lobby_escape.cabinet_popup.drawer")) {
        return false;
    }
    game.Step(3);
    Petalwick::Puzzle* puzzle = game.GetBoard()->GetPuzzle();
    // Looked up before the click, so the wait can watch the key's item view return to idle before
    // the close-up is closed.
    Petalwick::PopupActiveZone* key = puzzle ? puzzle->FindActiveZone(String(u"key"), true) : nullptr;
    if (!key || !game.ClickOpaque("lobby_escape.cabinet_popup.key") ||
        !game.StepUntil([&] { return key->GetItemView()->GetState() == Petalwick::PopupItemView::kIdle; }, 120) ||
        !game.ClickCentre("lobby_escape.cabinet_popup.frame.cross")) {
        return false;
    }
    game.Step(2);
    return game.ClickCentre("lobby_escape.backroom_spopup.door") && PlaysScene(game, u"lobby_scene_2");
}

bool PlayLobbyScene2(GameDriver& game)
{
    return game.ClickCentre("lobby.lobby_door_spopup.back_door") && PlaysScene(game, u"lobby_escape_1") &&
           PlayLobbyEscape1(game) && PlayFindList(game);
}

} // namespace KavellTest
