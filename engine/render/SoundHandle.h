#pragma once

#include "engine/core/Handle.h"

namespace KavellEngine {

// One started channel of the audio manager, as the engine and the game keep it. Copies name the
// same channel; once the channel ends or is stopped every copy is invalid, and every operation
// on an invalid handle does nothing.
class SoundHandle {
public:
    SoundHandle() = default;
    explicit SoundHandle(const WeakHandle& channel) : m_Channel(channel) {}

    const WeakHandle& GetWeakHandle() const { return m_Channel; }
    bool IsValid() const { return m_Channel.IsValid(); }

    void Pause();
    void Resume();
    // Stops the channel and releases its handle at once.
    void Stop();
    void SetVolume(float volume);
    // -1 when the handle is not valid.
    float GetVolume();
    void SetPan(float pan);
    // A paused channel still plays.
    bool IsPlaying();
    // Milliseconds from the start of the sound.
    void SetPosition(uint32_t milliseconds);

    friend bool operator==(const SoundHandle&, const SoundHandle&) = default;

private:
    WeakHandle m_Channel;
};

} // namespace KavellEngine
