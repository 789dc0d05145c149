/*
 * Starts a random reception track through the fade list, either on request or only when the
 * current profile's shop status for "Music" is valid.
 */
#include "game/minigames/ReceptionMusic.h"

#include "engine/core/Random.h"
#include "engine/render/SoundFadeList.h"
#include "game/minigames/ShopStatus.h"
#include "game/shell/MusicMgr.h"

namespace Petalwick {

using KavellEngine::String;

void PlayReceptionMusicIfBought()
{
    if (GetShopStatus(String(u"Music")).IsValid()) {
        PlayRandomReceptionTrack();
    }
}

void PlayRandomReceptionTrack()
{
    // The old tracks fade out first; in the opposite order the newly started track would be faded
    // out too.
    if (MusicMgr* music = MusicMgr::Get()) {
        music->FadeOutReceptionTracks();
    }
    KavellEngine::SoundFadeList* fades = KavellEngine::SoundFadeList::Get();
    if (!fades) {
        return;
    }
    const auto& tracks = MusicMgr::kReceptionTracks;
    const uint32_t chosen = KavellEngine::RandomInt(static_cast<uint32_t>(tracks.size() - 1));
    fades->FadeIn(String(tracks[chosen]), 1.0f, -1.0f, -1.0f, true);
}

} // namespace Petalwick
