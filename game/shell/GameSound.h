#pragma once

#include "engine/render/Audio.h"

namespace Petalwick {

// Plays a sound of "Audio\Audio.xml" once; nothing without sound.
inline void PlayGameSound(const KavellEngine::String& name)
{
    if (KavellEngine::Audio* audio = KavellEngine::Audio::Get()) {
        audio->PlaySound(name, false);
    }
}

inline void PlayGameSound(const char16_t* name)
{
    PlayGameSound(KavellEngine::String(name));
}

} // namespace Petalwick
