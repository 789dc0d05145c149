#pragma once

#include <array>

#include "engine/core/Singleton.h"
#include "engine/render/Audio.h"

namespace Petalwick {

// The game's music: every track is started, faded and stopped by name through the engine's
// fade list; the manager is the audio's listener for ended channels and takes no action on them.
class MusicMgr : public KavellEngine::IAudioCallbackHandler, public KavellEngine::Singleton<MusicMgr> {
public:
    // The music of the menus and the map, and the music under the intro.
    static constexpr char16_t kMainTheme[] = u"Main_Theme";
    static constexpr char16_t kIntroMusic[] = u"intro_music";
    // The music of the photo album.
    static constexpr char16_t kWeddingMarch[] = u"wedding_march";
    // The music of the reception, one track per composer.
    static constexpr std::array<const char16_t*, 4> kReceptionTracks = {
        u"reception_music_1", u"reception_music_2", u"reception_music_3", u"reception_music_4"};

    // Registers with the audio manager when there is one.
    MusicMgr();
    ~MusicMgr() override;

    void OnChannelEnded(const KavellEngine::WeakHandle&) override {}

    // "Main_Theme" from silence to full over a second, looping.
    void FadeInMainTheme();
    // "Main_Theme" from its present volume to silence, left playing.
    void FadeOutMainTheme(float seconds);
    // "wedding_march" from silence to full over half a second, looping.
    void FadeInWeddingMarch();
    // "intro_music" from its default volume to silence over half a second, then stopped.
    void FadeOutIntroMusic();
    // Each reception track that plays, from its present volume to silence over a second, then
    // stopped.
    void FadeOutReceptionTracks();

    float GetVolume() const { return m_Volume; }

private:
    float m_Volume = 1.0f;
};

} // namespace Petalwick
