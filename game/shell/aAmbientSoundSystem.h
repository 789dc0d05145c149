#pragma once

#include <string>
#include <vector>

#include "engine/core/String.h"
#include "engine/render/SoundHandle.h"
#include "game/shell/RandomValue.h"

namespace Petalwick {

// One sound of an ambient file: a section named after the sound (or several names joined by
// "|", of which one is chosen when the system is built) with its ranged keys.
struct AmbientSound {
    KavellEngine::String name;
    KavellEngine::SoundHandle channel;
    bool loop = false;
    // Seconds at full level of one looping play; negative: until the system stops.
    RandomValue playtime;
    RandomValue volume;
    RandomValue pan;
    // Seconds from the end of a play to the next start.
    RandomValue pause;
    // Seconds from Start to the first start.
    RandomValue delay;
    // Seconds of the fade-in and of the fade-out of a looping play.
    float fade = 0.1f;
    bool playing = false;
    // Waiting: the elapsed time of the next start. Looping play: its picked play time.
    float wait = 0.0f;
    float elapsed = 0.0f;
    float level = 0.0f;
};

// The background sounds of the map or of a scene, described by an options file
// ("Ambient\map.ini", "Ambient\<scene>.ini"). Each sound waits, plays (a one-shot until it ends,
// a loop faded in, held for its play time and faded out) and waits its pause again, through
// the audio manager. The owner starts the system when its screen becomes active, steps it every
// game step and stops it when the screen is left.
class aAmbientSoundSystem {
public:
    // Reads the sounds of the file (UTF-8 path); a missing or empty file gives no sounds.
    explicit aAmbientSoundSystem(const std::string& path);
    virtual ~aAmbientSoundSystem();
    aAmbientSoundSystem(const aAmbientSoundSystem&) = delete;
    aAmbientSoundSystem& operator=(const aAmbientSoundSystem&) = delete;

    // Makes the system active and has every sound wait a fresh pick of its delay.
    void Start();
    // Makes the system inactive and stops every channel.
    void Stop();
    void Update(float elapsedSeconds);

    bool IsActive() const { return m_Active; }
    const std::vector<AmbientSound>& GetSounds() const { return m_Sounds; }

private:
    void UpdateSound(AmbientSound& sound, float dt);
    void StartPlay(AmbientSound& sound);

    std::vector<AmbientSound> m_Sounds;
    bool m_Active = false;
};

} // namespace Petalwick
