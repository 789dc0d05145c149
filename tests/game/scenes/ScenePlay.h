#pragma once

#include <cstddef>
#include <string>

#include "engine/scene/Instance_Movie.h"
#include "game/scenes/Board.h"
#include "game/scenes/Item.h"
#include "tests/support/GameDriver.h"

namespace KavellTest {

struct FindResult {
    bool clicked = false;
    // The entry of the find list the find was for.
    size_t entry = 0;
};

// The player finds the first item the list wants: a click on its pixels, then the steps of its
// animation until it has gone (or the scene has closed meanwhile).
inline FindResult FindFirstWanted(GameDriver& game)
{
    FindResult result;
    Petalwick::Board* board = game.GetBoard();
    if (!board) {
        return result;
    }
    const Petalwick::FindList& list = board->GetScene()->m_FindList;
    while (result.entry < list.size() && list[result.entry]->m_Found) {
        ++result.entry;
    }
    const auto wanted = game.WantedItems();
    if (wanted.empty() || wanted.front().empty()) {
        return result;
    }
    const std::string name = wanted.front().front();
    Petalwick::Item* item = board->FindItemByInstanceName(KavellEngine::String::FromAscii(name));
    if (!game.ClickItem(name) || item->GetState() != Petalwick::Item::kGrowing) {
        return result;
    }
    result.clicked = game.StepUntil(
        [&] { return game.GetBoard() != board || item->GetState() == Petalwick::Item::kGone; }, 120);
    return result;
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
