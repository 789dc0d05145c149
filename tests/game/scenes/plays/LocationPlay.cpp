/*
 * Shared steps for playing locations on the "findlist" board: getting into a scene, clicking its
 * zones and telling whether it is won. Zones are looked up by name through the board's puzzle,
 * while clicks go to the path of the zone's picture, so the two names have to agree. The waits
 * fetch the board afresh at each step, because moving between scenes can replace it. Failures come
 * back as false or null, which lets plays chain these calls.
 */
#include "tests/game/scenes/plays/LocationPlay.h"

#include "engine/scene/Instance_Text.h"
#include "game/scenes/Board.h"
#include "game/scenes/FindListLocation.h"
#include "game/shell/SceneInfo.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/PopupPanel.h"
#include "game/scenes/Puzzle.h"
#include "tests/game/scenes/ScenePlay.h"

namespace KavellTest {

namespace {

constexpr char kBoard[] = "findlist";

} // namespace

std::string LocationZonePath(const std::string& popup, const std::string& zone)
{
    return std::string(kBoard) + "." + popup + "." + zone;
}

Petalwick::PopupActiveZone* FindLocationZone(GameDriver& game, const std::string& zone)
{
    Petalwick::Board* board = game.GetBoard();
    Petalwick::Puzzle* puzzle = board ? board->GetPuzzle() : nullptr;
    return puzzle ? puzzle->FindActiveZone(KavellEngine::String::FromAscii(zone), true) : nullptr;
}

bool ClickLocationZone(GameDriver& game, const std::string& popup, const std::string& zone)
{
    const Petalwick::PopupActiveZone* found = FindLocationZone(game, zone);
    // A disabled zone is a failure here, whereas ClickLocationZones passes over it, so a single
    // click asks for a zone that is still open.
    if (!found || found->IsDisabled() || !game.ClickCentre(LocationZonePath(popup, zone))) {
        return false;
    }
    game.Step(3);
    return true;
}

bool ClickLocationZones(GameDriver& game, const std::string& popup, const std::vector<std::string>& zones)
{
    for (const std::string& zone : zones) {
        // What was taken before (a visit ago, or before the play began) is not taken again.
        if (const Petalwick::PopupActiveZone* found = FindLocationZone(game, zone); found && found->IsDisabled()) {
            continue;
        }
        if (!ClickLocationZone(game, popup, zone)) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> NumberedZones(const std::string& prefix, int count, const std::string& suffix)
{
    std::vector<std::string> names;
    // A count of 0 gives an empty list, which ClickLocationZones accepts as done.
    for (int n = 1; n <= count; ++n) {
        names.push_back(prefix + std::to_string(n) + suffix);
    }
    return names;
}

bool LocationWon(GameDriver& game)
{
    const Petalwick::Board* board = game.GetBoard();
    return board && board->IsWonOrWinning();
}

std::string LocationText(GameDriver& game, const std::string& path)
{
    const auto* shown = dynamic_cast<const KavellEngine::Instance_Text*>(game.Find(std::string(kBoard) + "." + path));
    // The marker keeps a missing text, or an instance that is no text, apart from one that is
    // shown but empty.
    return shown ? shown->GetTextString().ToUtf8() : std::string("<none>");
}

Petalwick::PopupPanel* FindLocationPanel(GameDriver& game, const std::string& name)
{
    return dynamic_cast<Petalwick::PopupPanel*>(game.Find(std::string(kBoard) + "." + name));
}

bool EnterLocationScene(GameDriver& game, const char16_t* scene)
{
    return game.StepUntil(
        [&] {
            const Petalwick::Board* board = game.GetBoard();
            return game.BoardPlays() && board->GetScene()->m_Name == KavellEngine::String(scene) && board->IsInputReady();
        },
        600);
}

bool EnterLocation(GameDriver& game, const char* view, const char16_t* scene)
{
    return game.EnterScene(view) && EnterLocationScene(game, scene);
}

bool EnterLocationPastBalloon(GameDriver& game, const char* view, const char16_t* scene, const char* balloon)
{
    // The balloon is answered before the wait for the scene, which answers nothing itself and
    // would run out its 600 steps if the balloon held the scene up.
    return game.ClickCentre(std::string("_dialogs.MapScreen.locations.") + view + ".bg") &&
           game.AnswerScreen(balloon, 400) && EnterLocationScene(game, scene);
}

bool StartInLocation(GameDriver& game, int32_t level, const char* view, const char16_t* scene)
{
    return StartPlayer(game, level) && EnterLocation(game, view, scene);
}

bool EscapeWon(GameDriver& game, const char16_t* escape)
{
    const Petalwick::Board* board = game.GetBoard();
    // Having no board, or another scene's board, counts as won, because a won escape scene may
    // already have been left. This says nothing about why it was left, so it is meant for use
    // right after the winning click.
    return !board || board->GetScene()->m_Name != KavellEngine::String(escape) || board->IsWonOrWinning();
}

bool ReturnWon(GameDriver& game, const char16_t* scene)
{
    // Unlike EnterLocationScene, this does not ask for a board that takes clicks, so a scene that
    // wins as soon as it is back still counts.
    return game.StepUntil(
        [&] {
            const Petalwick::Board* board = game.GetBoard();
            return board && board->GetScene()->m_Name == KavellEngine::String(scene) && board->IsWonOrWinning();
        },
        600);
}

bool FindListedZones(GameDriver& game, const std::string& panel, const std::string& popup)
{
    const auto* location = dynamic_cast<const Petalwick::FindListLocation*>(FindLocationPanel(game, panel));
    if (!location) {
        return false;
    }
    // The names are copied out before the first click, so finding things does not disturb the walk
    // through the entries. With nothing left to find the list is empty and the result is true.
    std::vector<std::string> wanted;
    for (const auto& entry : location->GetEntries()) {
        if (!entry->m_Found) {
            wanted.push_back(entry->m_ID.ToUtf8());
        }
    }
    return ClickLocationZones(game, popup, wanted);
}

} // namespace KavellTest
