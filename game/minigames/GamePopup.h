#pragma once

#include "engine/scene/Instance_Base.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupAction.h"
#include "game/scenes/PopupPanel.h"
#include "game/scenes/Puzzle.h"

namespace Petalwick {

// The popup of the scene's puzzle that hosts a mini-game: the first popup among its ancestors,
// or null for a game that stands outside any popup.
inline Popup* GamePopup(const KavellEngine::Instance_Base& game)
{
    for (KavellEngine::Instance_Base* parent = game.GetParent(); parent; parent = parent->GetParent()) {
        if (auto* popup = dynamic_cast<Popup*>(parent)) {
            return popup;
        }
    }
    return nullptr;
}

// The puzzle that owns the game's popup, or null.
inline Puzzle* GamePuzzle(const KavellEngine::Instance_Base& game)
{
    const Popup* popup = GamePopup(game);
    return popup ? popup->GetPuzzle() : nullptr;
}

// The panel of the game's popup when it is of the class T, or null.
template <typename T>
T* GameHost(const KavellEngine::Instance_Base& game)
{
    const Popup* popup = GamePopup(game);
    return popup ? dynamic_cast<T*>(popup->GetPanel()) : nullptr;
}

// Tells the panel of the game's popup what happened, as an action of that event name; the
// record is the game's own and gone once the panel has heard it.
inline void ReportToHost(const KavellEngine::Instance_Base& game, const KavellEngine::String& event)
{
    if (PopupPanel* host = GameHost<PopupPanel>(game)) {
        PopupAction report;
        report.SetEvent(event);
        host->OnAction(report, nullptr);
    }
}

// Sets the scene's message line for the target, when the game stands in a puzzle's popup.
inline void ChangeGameMessage(const KavellEngine::Instance_Base& game, const KavellEngine::String& text1,
                              const KavellEngine::String& text2, const KavellEngine::String& target)
{
    if (Puzzle* puzzle = GamePuzzle(game)) {
        puzzle->ChangeMessage(text1, text2, target);
    }
}

} // namespace Petalwick
