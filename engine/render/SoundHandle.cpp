/*
 * Forwards each operation on a handle to the sound system. Every call resolves the weak handle
 * afresh, since the channel may have ended since the last one; when the audio manager, the channel
 * or the system is gone, Resolve gives null and nothing is forwarded. Stop goes further and gives
 * the handle back to the audio manager's pool.
 */
#include "engine/render/SoundHandle.h"

#include "engine/render/Audio.h"
#include "platform/audio/SoundSystem.h"

namespace KavellEngine {

namespace {

// The system and channel behind a valid handle.
Platform::Audio::SoundSystem* Resolve(const WeakHandle& handle, Platform::Audio::Channel& channel)
{
    Audio* audio = Audio::Get();
    void* object = handle.Get();
    if (!audio || !object || !audio->GetSystem()) {
        return nullptr;
    }
    // `channel` is written only on this path, so callers must not use it after a null result.
    channel = Platform::Audio::Channel::FromOpaque(object);
    return audio->GetSystem();
}

} // namespace

void SoundHandle::Pause()
{
    Platform::Audio::Channel channel;
    if (auto* system = Resolve(m_Channel, channel)) {
        system->SetPaused(channel, true);
    }
}

void SoundHandle::Resume()
{
    Platform::Audio::Channel channel;
    if (auto* system = Resolve(m_Channel, channel)) {
        system->SetPaused(channel, false);
    }
}

void SoundHandle::Stop()
{
    Platform::Audio::Channel channel;
    if (auto* system = Resolve(m_Channel, channel)) {
        system->Stop(channel);
    }
    // Checked apart from the system: a handle that is still valid is released even when there is
    // no system to stop the channel.
    if (m_Channel.IsValid()) {
        if (Audio* audio = Audio::Get()) {
            m_Channel.Release(audio->GetChannelPool());
        }
    }
}

void SoundHandle::SetVolume(float volume)
{
    Platform::Audio::Channel channel;
    if (auto* system = Resolve(m_Channel, channel)) {
        system->SetVolume(channel, volume);
    }
}

float SoundHandle::GetVolume()
{
    Platform::Audio::Channel channel;
    // This value remains when nothing resolves. SoundFadeList relies on it being negative, as a
    // ramp starting below 0 is not queued.
    float volume = -1.0f;
    if (auto* system = Resolve(m_Channel, channel)) {
        system->GetVolume(channel, volume);
    }
    return volume;
}

void SoundHandle::SetPan(float pan)
{
    Platform::Audio::Channel channel;
    if (auto* system = Resolve(m_Channel, channel)) {
        system->SetPan(channel, pan);
    }
}

bool SoundHandle::IsPlaying()
{
    Platform::Audio::Channel channel;
    bool playing = false;
    if (auto* system = Resolve(m_Channel, channel)) {
        if (system->IsPlaying(channel, playing) != Platform::Audio::Result::Ok) {
            // The output of a failed query is not used; such a channel counts as ended.
            playing = false;
        }
    }
    return playing;
}

void SoundHandle::SetPosition(uint32_t milliseconds)
{
    Platform::Audio::Channel channel;
    if (auto* system = Resolve(m_Channel, channel)) {
        system->SetPosition(channel, milliseconds);
    }
}

} // namespace KavellEngine
