#pragma once

#include <cstddef>
#include <string>

#include "engine/scene/Instance_Movie.h"
#include "game/scenes/Board.h"
#include "game/scenes/Item.h"
#include "game/shell/Game.h"
#include "game/shell/MapScreen.h"
#include "tests/support/GameDriver.h"

namespace KavellTest {

struct FindResult {
    bool clicked = false;
    // The entry of the find list the find was for.
    size_t entry = 0;
};

// The player finds an item of the list's entry (the first one still wanted unless given): a
// click on its pixels, which starts its animation, and a step in which the panel shows the find.
inline FindResult FindWanted(GameDriver& game, size_t entry = SIZE_MAX)
{
    FindResult result;
    Petalwick::Board* board = game.GetBoard();
    if (!board) {
        return result;
    }
    const Petalwick::FindList& list = board->GetScene()->m_FindList;
    size_t unfoundBefore = 0;
    for (result.entry = 0; result.entry < list.size(); ++result.entry) {
        if (!list[result.entry]->m_Found) {
            if (entry == SIZE_MAX || result.entry == entry) {
                break;
            }
            ++unfoundBefore;
        }
    }
    const auto wanted = game.WantedItems();
    if (unfoundBefore >= wanted.size() || wanted[unfoundBefore].empty()) {
        return result;
    }
    const std::string name = wanted[unfoundBefore].front();
    const Petalwick::Item* item = board->FindItemByInstanceName(KavellEngine::String::FromAscii(name));
    result.clicked = game.ClickItem(name) && item->GetState() == Petalwick::Item::kGrowing;
    game.Step(1);
    return result;
}

// Every item the list still wants, found one after another.
inline bool FindEverything(GameDriver& game)
{
    for (int finds = 0; !game.WantedItems().empty(); ++finds) {
        if (finds > 50 || !FindWanted(game).clicked) {
            return false;
        }
    }
    return true;
}

inline FindResult FindFirstWanted(GameDriver& game)
{
    return FindWanted(game);
}

// A scene of the test's own, started from the map as entering a location starts one, played
// until it takes the player's clicks.
inline bool PlayScene(GameDriver& game, Petalwick::SceneInfo& scene, int limit = 120)
{
    Petalwick::Game* running = game.GetGame();
    Petalwick::MapScreen* map = game.GetMap();
    if (!running || !map || !running->OpenBoard(scene, map, Petalwick::ISceneBoard::kFromMap)) {
        return false;
    }
    running->ChangeState(Petalwick::Game::kScene);
    map->SetVisible(false);
    map->SetInputEnabled(false);
    return game.StepUntil([&] { return game.BoardPlays(); }, limit);
}

// A player who has switched the tutorial balloons off, on the map at the level given.
inline bool StartPlayer(GameDriver& game, int32_t level = 1, int32_t credits = 100)
{
    game.SeedStore({{.name = "Ann", .level = level, .credits = credits, .tutorialBalloons = false}}, "Ann");
    return game.StartOnMap();
}

// Into the lobby's ordered scene of level 2, past the balloon that opens on every visit.
inline bool EnterOrderedLobby(GameDriver& game)
{
    return game.ClickCentre("_dialogs.MapScreen.locations.lobby.bg") &&
           game.AnswerScreen("Game_EnterOrderedLevelBalloon", 400) && game.StepUntil([&] { return game.BoardPlays(); }, 60);
}

// Whether the movie has a direct child whose name begins so.
inline bool HasChildNamedLike(const KavellEngine::Instance_Movie& movie, const std::string& prefix)
{
    for (const KavellEngine::Instance_Base* child : movie.GetChildren()) {
        if (child->GetName().ToUtf8().rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace KavellTest
