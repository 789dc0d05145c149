#pragma once

#include "engine/render/Audio.h"
#include "game/shell/Game.h"

namespace Petalwick {

// Plays a sound of "Audio\Audio.xml" once; nothing without sound.
inline void PlayCloseUpSound(const KavellEngine::String& name)
{
    if (KavellEngine::Audio* audio = KavellEngine::Audio::Get()) {
        audio->PlaySound(name, false);
    }
}

inline void PlayCloseUpSound(const char16_t* name)
{
    PlayCloseUpSound(KavellEngine::String(name));
}

// A move that helps the player on, which the game counts for its idle hints.
inline void NotifyCloseUpAction()
{
    if (Game* game = Game::Get()) {
        game->NotifyGoodAction();
    }
}

} // namespace Petalwick
