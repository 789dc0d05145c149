#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Audio {

// What a call on the sound system gives back. Calls on a channel that has ended or was stopped
// give InvalidHandle, on one taken for another sound ChannelStolen; nothing else about the
// channel is touched.
enum class Result {
    Ok,
    InvalidHandle,
    ChannelStolen,
    NoFreeChannel,
    BadData,
    DeviceUnavailable,
};

// How the system sounds: through the default output device, or into nothing. Without sound the
// mix is still rendered (into a loopback device, paced by the system clock), so channels advance,
// end and report their end exactly as they would on a sound card.
enum class Output { Device, NoSound };

// A sound made from a whole file held in memory (Ogg Vorbis). A sample is decoded at creation;
// a stream keeps the encoded data and is decoded while it plays. Shared by the channels that
// play it, so releasing it never cuts a channel short.
class Sound {
public:
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    bool IsStream() const;
    int GetChannelCount() const;
    int GetSampleRate() const;
    // The length in sample frames.
    uint64_t GetLengthFrames() const;

    // A pointer the owner attaches; the system never reads it.
    void SetUserData(void* data) { m_UserData = data; }
    void* GetUserData() const { return m_UserData; }

    // The decoded or encoded content, for the system that plays it.
    struct Data;
    const Data& GetDataForSystem() const { return *m_Data; }

private:
    friend class SoundSystem;
    explicit Sound(std::unique_ptr<Data> data);

    std::unique_ptr<Data> m_Data;
    void* m_UserData = nullptr;
};

// A playing sound: a slot and the generation the slot had when it started. A channel that ends,
// is stopped or is released with its system leaves its handles behind as InvalidHandle.
struct Channel {
    uint32_t slot = 0;
    uint32_t generation = 0; // 0: no channel

    bool IsNone() const { return generation == 0; }
    friend bool operator==(const Channel&, const Channel&) = default;

    // The channel as one opaque non-null pointer value, for tables keyed by pointer, and back.
    const void* ToOpaque() const;
    static Channel FromOpaque(const void* value);
};

class SoundSystem;

// A named group whose volume multiplies the gain of every channel in it. Owned by its system.
class ChannelGroup {
public:
    const std::string& GetName() const { return m_Name; }
    void SetVolume(float volume);
    float GetVolume() const { return m_Volume; }

private:
    friend class SoundSystem;
    ChannelGroup(SoundSystem& system, std::string name) : m_System(system), m_Name(std::move(name)) {}

    SoundSystem& m_System;
    std::string m_Name;
    float m_Volume = 1.0f;
};

// The sound system: sounds, channels and groups over one output. Main thread only. The end of a
// channel is reported only from Update, on the calling thread, after the channel's handle has
// gone invalid.
class SoundSystem {
public:
    using EndCallback = std::function<void(Channel)>;

    // A system of at most channelCount simultaneous channels; null with `result` set when the
    // output cannot be opened (DeviceUnavailable) or the count is not positive.
    static std::unique_ptr<SoundSystem> Create(Output output, int channelCount, Result* result = nullptr);
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    Output GetOutput() const;
    // The mix's rate in frames per second.
    int GetMixRate() const;

    // A sound from a whole file in memory; the bytes are copied. BadData for anything that is
    // not Ogg Vorbis of one or two channels.
    Result CreateSound(const void* data, size_t size, bool stream, std::shared_ptr<Sound>& sound);
    ChannelGroup* CreateChannelGroup(const std::string& name);

    // Starts the sound on a free channel, paused or not; the channel plays once, at volume 1, in
    // no group, centred. When every channel is busy the one started longest ago is taken: it
    // stops without an end report, and its handle gives ChannelStolen.
    Result PlaySound(const std::shared_ptr<Sound>& sound, bool paused, Channel& channel);

    Result Stop(Channel channel);
    Result SetPaused(Channel channel, bool paused);
    Result GetPaused(Channel channel, bool& paused) const;
    Result SetVolume(Channel channel, float volume);
    Result GetVolume(Channel channel, float& volume) const;
    // -1 full left, 0 centre, 1 full right.
    Result SetPan(Channel channel, float pan);
    Result SetMute(Channel channel, bool mute);
    Result SetLooping(Channel channel, bool looping);
    // Milliseconds from the start of the sound.
    Result SetPosition(Channel channel, uint32_t milliseconds);
    Result GetPosition(Channel channel, uint32_t& milliseconds) const;
    // A live channel counts as playing while paused; one that has ended gives InvalidHandle.
    Result IsPlaying(Channel channel, bool& playing) const;
    Result GetCurrentSound(Channel channel, std::shared_ptr<Sound>& sound) const;
    // Null puts the channel back into no group.
    Result SetChannelGroup(Channel channel, ChannelGroup* group);
    // Called from Update once when the channel ends by itself or is stopped.
    Result SetEndCallback(Channel channel, EndCallback callback);

    // Mixes (without sound: renders the time passed on the system clock), refills streams and
    // reports channels that have ended.
    void Update();

    // Without sound only: the rendered mix is kept, as interleaved stereo floats, until taken.
    void SetKeepRendered(bool keep);
    std::vector<float> TakeRendered();

    int GetPlayingChannelCount() const;

private:
    friend class ChannelGroup;
    struct Impl;
    explicit SoundSystem(std::unique_ptr<Impl> impl);
    void ApplyGroupVolume(ChannelGroup& group);

    std::unique_ptr<Impl> m_Impl;
};

} // namespace Platform::Audio
