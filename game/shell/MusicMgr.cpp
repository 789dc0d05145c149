/*
 * Turns each music request into one call to the engine's fade list, with the track's name as the
 * key, and does nothing when there is no fade list. The object also hooks itself up as the audio's
 * callback handler for as long as it lives.
 */
#include "game/shell/MusicMgr.h"

#include "engine/render/SoundFadeList.h"

namespace Petalwick {

using KavellEngine::SoundFadeList;
using KavellEngine::String;

MusicMgr::MusicMgr()
{
    if (KavellEngine::Audio* audio = KavellEngine::Audio::Get()) {
        audio->SetCallbackHandler(this);
    }
}

MusicMgr::~MusicMgr()
{
    if (KavellEngine::Audio* audio = KavellEngine::Audio::Get()) {
        // The audio would otherwise go on holding a pointer to a destroyed handler.
        audio->SetCallbackHandler(nullptr);
    }
}

void MusicMgr::FadeInMainTheme()
{
    if (SoundFadeList* fades = SoundFadeList::Get()) {
        fades->FadeIn(String(kMainTheme), 1.0f, 0.0f, 1.0f, true);
    }
}

void MusicMgr::FadeOutMainTheme(float seconds)
{
    if (SoundFadeList* fades = SoundFadeList::Get()) {
        // A start volume of -1 means the present one. The first false leaves the silent track
        // playing; the intro and reception fades pass true there.
        fades->FadeOutSound(String(kMainTheme), seconds, -1.0f, 0.0f, false, false);
    }
}

void MusicMgr::FadeInWeddingMarch()
{
    if (SoundFadeList* fades = SoundFadeList::Get()) {
        fades->FadeIn(String(kWeddingMarch), 0.5f, 0.0f, 1.0f, true);
    }
}

void MusicMgr::FadeOutIntroMusic()
{
    // The fade list scales its volumes by the sound's default volume: 1 starts from it.
    if (SoundFadeList* fades = SoundFadeList::Get()) {
        fades->FadeOutSound(String(kIntroMusic), 0.5f, 1.0f, 0.0f, true, false);
    }
}

void MusicMgr::FadeOutReceptionTracks()
{
    if (SoundFadeList* fades = SoundFadeList::Get()) {
        for (const char16_t* track : kReceptionTracks) {
            fades->FadeOutSound(String(track), 1.0f, -1.0f, 0.0f, true, false);
        }
    }
}

} // namespace Petalwick
