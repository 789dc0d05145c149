/*
 * Plays Vorbis sounds through OpenAL on a fixed set of channel slots, either to a device or into
 * memory through a loopback device. CreateSound checks and decodes the data, PlaySound binds a
 * Sound to a slot and hands out a Channel, and later calls find the slot again by that handle.
 * Samples share one OpenAL buffer per Sound, while each playing stream has its own decoder and
 * buffers. Update must be called regularly: it refills streams, notices finished channels and runs
 * their callbacks. OpenAL acts on the current context, so this system's context is made current
 * first.
 */
#include "platform/audio/SoundSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "platform/audio/VorbisMemory.h"
#include "platform/system/QuietStandardError.h"
#include "platform/system/System.h"

namespace Platform::Audio {

namespace {

constexpr int kMixRate = 44100;
// Without sound the mix is rendered in blocks this long, refilling streams between blocks, so a
// long step of the clock neither starves a stream nor misses the moment a channel ends.
constexpr size_t kRenderBlockFrames = 1024;
// A clock that jumps (a debugger, a sleeping machine) renders at most this much at once.
constexpr uint64_t kMaxRenderFrames = kMixRate * 5;
// Four buffers of 8192 frames hold 32768 frames, about 0.74 seconds at 44100 Hz. A stream runs dry
// when it is not refilled within that time.
constexpr size_t kStreamBuffers = 4;
constexpr size_t kStreamBufferFrames = 8192;

ALenum FormatOf(int channels)
{
    // CreateSound lets through one or two channels only, so whatever is not mono is stereo.
    return channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}

} // namespace

// A stream keeps its encoded bytes and leaves pcm empty; a sample does the reverse. Lengths are in
// frames, not single values: 1000 stereo frames are 2000 values in pcm.
struct Sound::Data {
    bool stream = false;
    int channels = 0;
    int rate = 0;
    uint64_t frames = 0;
    std::shared_ptr<const std::vector<uint8_t>> encoded; // streams
    std::vector<int16_t> pcm;                            // samples
};

Sound::Sound(std::unique_ptr<Data> data) : m_Data(std::move(data)) {}
Sound::~Sound() = default;
bool Sound::IsStream() const { return m_Data->stream; }
int Sound::GetChannelCount() const { return m_Data->channels; }
int Sound::GetSampleRate() const { return m_Data->rate; }
uint64_t Sound::GetLengthFrames() const { return m_Data->frames; }

const void* Channel::ToOpaque() const
{
    // The generation fills the upper 32 bits and the slot the lower: generation 2 in slot 3 gives
    // 0x200000003. This relies on 64-bit pointers. Generations start at 1 and skip 0, so a handle
    // from PlaySound does not become a null pointer.
    const uint64_t value = (static_cast<uint64_t>(generation) << 32) | slot;
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(value));
}

Channel Channel::FromOpaque(const void* value)
{
    const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(value));
    return Channel{static_cast<uint32_t>(bits & 0xFFFFFFFFu), static_cast<uint32_t>(bits >> 32)};
}

void ChannelGroup::SetVolume(float volume)
{
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    // A source has a single gain, the product of channel and group volume, so it has to be worked
    // out again for the group's channels.
    m_System.ApplyGroupVolume(*this);
}

struct SoundSystem::Impl {
    // The state of one channel. The source and the stream buffers are made on first use and stay
    // with the slot when it is freed, ready for the next sound; the rest belongs to the sound
    // being played.
    struct Slot {
        // Changes each time the slot is freed, so handles to the earlier sound stop matching.
        uint32_t generation = 1;
        bool active = false;
        ALuint source = 0;
        std::shared_ptr<Sound> sound;
        float volume = 1.0f;
        float pan = 0.0f;
        bool mute = false;
        bool paused = false;
        bool looping = false;
        ChannelGroup* group = nullptr;
        EndCallback onEnd;
        // Streams only.
        std::unique_ptr<VorbisMemoryDecoder> decoder;
        std::array<ALuint, kStreamBuffers> buffers{};
        bool decoderAtEnd = false;
        bool started = false; // played at least once since it was started
        uint64_t order = 0;   // when it was started: the oldest is taken first
        uint32_t stolenGeneration = 0; // the generation last taken for another sound
        // After a seek this starts from the target frame instead of zero.
        uint64_t framesQueuedBefore = 0; // frames of the buffers already played and unqueued
        // One length for each buffer in the source's queue, in the same order, so that the front
        // one can be added to framesQueuedBefore when its buffer leaves.
        std::vector<uint64_t> queuedFrames;
    };
    struct SampleBuffer {
        // Weak, so that this cache does not keep a sound alive.
        std::weak_ptr<Sound> sound;
        ALuint buffer = 0;
    };
    struct PendingEnd {
        Channel channel;
        EndCallback callback;
    };

    Output output = Output::NoSound;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    std::vector<Slot> slots;
    // Held by pointer, so a group keeps its address while the vector grows; slots and callers keep
    // raw pointers to it.
    std::vector<std::unique_ptr<ChannelGroup>> groups;
    std::map<const Sound*, SampleBuffer> sampleBuffers;
    std::vector<PendingEnd> pendingEnds;
    uint64_t playCount = 0;
    uint64_t lastCounter = 0;
    uint64_t counterRemainder = 0; // counter units not yet rendered, times the mix rate
    bool keepRendered = false;
    std::vector<float> rendered;
    std::vector<float> block;

    ~Impl()
    {
        // The order matters: sources let go of their buffers before the buffers are deleted, since
        // OpenAL refuses to delete one still in use, then the context goes and the device last. It
        // also runs after a Create that failed halfway, when context or device may be null. Ends
        // still pending are dropped without a callback.
        MakeCurrent();
        for (Slot& slot : slots) {
            if (slot.source) {
                alSourceStop(slot.source);
                alSourcei(slot.source, AL_BUFFER, 0);
                alDeleteSources(1, &slot.source);
            }
            if (slot.buffers[0]) {
                alDeleteBuffers(static_cast<ALsizei>(kStreamBuffers), slot.buffers.data());
            }
        }
        for (auto& [key, entry] : sampleBuffers) {
            alDeleteBuffers(1, &entry.buffer);
        }
        if (context) {
            // A context cannot be destroyed while it is current.
            if (alcGetCurrentContext() == context) {
                alcMakeContextCurrent(nullptr);
            }
            alcDestroyContext(context);
        }
        if (device) {
            alcCloseDevice(device);
        }
    }

    void MakeCurrent() const
    {
        if (context && alcGetCurrentContext() != context) {
            alcMakeContextCurrent(context);
        }
    }

    // What a call on a channel that is gone gives: ChannelStolen for the last one its slot gave
    // up for another sound, InvalidHandle for the rest.
    Result Missing(Channel channel) const
    {
        // Only the latest theft of a slot is remembered: once it has given up generation 5 and
        // then 6, a handle with 5 gives InvalidHandle. Generation 0 is left out because
        // stolenGeneration is 0 until the first theft.
        const bool stolen = channel.slot < slots.size() && channel.generation != 0 &&
                            slots[channel.slot].stolenGeneration == channel.generation;
        return stolen ? Result::ChannelStolen : Result::InvalidHandle;
    }

    Slot* Find(Channel channel)
    {
        if (channel.slot >= slots.size()) {
            return nullptr;
        }
        Slot& slot = slots[channel.slot];
        // A slot in use again has another generation, so an old handle gives null instead of
        // reaching the new sound.
        return slot.active && slot.generation == channel.generation ? &slot : nullptr;
    }
    const Slot* Find(Channel channel) const { return const_cast<Impl*>(this)->Find(channel); }

    void ApplyGain(const Slot& slot) const
    {
        const float groupVolume = slot.group ? slot.group->GetVolume() : 1.0f;
        // Muting leaves slot.volume alone, so unmuting brings the old level back. A volume of 0.5
        // in a group at 0.5 gives a gain of 0.25.
        alSourcef(slot.source, AL_GAIN, slot.mute ? 0.0f : slot.volume * groupVolume);
    }

    void ApplyPan(const Slot& slot) const
    {
        // A mono source placed on a half circle in front of the listener; stereo sounds are not
        // spatialised and keep their own balance.
        const float pan = std::clamp(slot.pan, -1.0f, 1.0f);
        // The source stays at distance 1 whatever the pan: 0 gives (0, 0, -1), straight ahead, 0.6
        // gives (0.6, 0, -0.8), and 1 gives (1, 0, 0), fully right.
        alSource3f(slot.source, AL_POSITION, pan, 0.0f, -std::sqrt(1.0f - pan * pan));
    }

    ALuint SampleBufferFor(const std::shared_ptr<Sound>& sound)
    {
        auto found = sampleBuffers.find(sound.get());
        if (found != sampleBuffers.end()) {
            // The cache is keyed by address, and a new Sound can be allocated where a destroyed
            // one stood. A hit counts only if the weak pointer leads to this same sound; otherwise
            // the old buffer is replaced.
            if (found->second.sound.lock() == sound) {
                return found->second.buffer;
            }
            alDeleteBuffers(1, &found->second.buffer);
            sampleBuffers.erase(found);
        }
        const Sound::Data& data = sound->GetDataForSystem();
        ALuint buffer = 0;
        // Clears any earlier error, so that the check below speaks for these two calls alone.
        alGetError();
        alGenBuffers(1, &buffer);
        alBufferData(buffer, FormatOf(data.channels), data.pcm.data(),
                     static_cast<ALsizei>(data.pcm.size() * sizeof(int16_t)), data.rate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        sampleBuffers[sound.get()] = SampleBuffer{sound, buffer};
        return buffer;
    }

    void DropUnusedSampleBuffers()
    {
        for (auto it = sampleBuffers.begin(); it != sampleBuffers.end();) {
            // An active slot holds its sound, and Free detaches the buffer before it lets the
            // sound go. An expired sound therefore means that no source uses this buffer.
            if (it->second.sound.expired()) {
                alDeleteBuffers(1, &it->second.buffer);
                it = sampleBuffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Decodes one buffer's worth into the buffer; false when nothing was left to decode.
    bool FillStreamBuffer(Slot& slot, ALuint buffer)
    {
        if (slot.decoderAtEnd) {
            return false;
        }
        std::vector<int16_t> pcm;
        size_t frames = 0;
        bool rewound = false;
        // Several reads may go into one buffer: a looping sound of 3000 frames fills 8192 as 3000
        // + 3000 + 2192, so there is no gap where it joins.
        while (frames < kStreamBufferFrames) {
            const size_t got = slot.decoder->Read(pcm, kStreamBufferFrames - frames);
            frames += got;
            if (frames == kStreamBufferFrames) {
                break;
            }
            // The end of the data: loop back, or stop decoding. Data that gives nothing even
            // right after a rewind is at its end for good.
            if (!slot.looping || (rewound && got == 0) || !slot.decoder->Seek(0)) {
                slot.decoderAtEnd = true;
                break;
            }
            rewound = true;
        }
        // A last, partly filled buffer is still queued; with no frames at all the buffer stays out
        // of the queue.
        if (frames == 0) {
            return false;
        }
        alBufferData(buffer, FormatOf(slot.decoder->GetChannelCount()), pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), slot.decoder->GetSampleRate());
        alSourceQueueBuffers(slot.source, 1, &buffer);
        slot.queuedFrames.push_back(frames);
        return true;
    }

    void QueueStreamFromStart(Slot& slot)
    {
        // Starts from wherever the decoder stands, so callers seek first. Stopping the source and
        // detaching its buffers empties the queue; a buffer still queued could not be filled
        // again.
        alSourceStop(slot.source);
        alSourcei(slot.source, AL_BUFFER, 0);
        slot.queuedFrames.clear();
        for (ALuint buffer : slot.buffers) {
            if (!FillStreamBuffer(slot, buffer)) {
                break;
            }
        }
    }

    void RefillStream(Slot& slot)
    {
        ALint processed = 0;
        alGetSourcei(slot.source, AL_BUFFERS_PROCESSED, &processed);
        while (processed-- > 0) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(slot.source, 1, &buffer);
            if (!slot.queuedFrames.empty()) {
                // OpenAL counts the play offset from the first buffer still queued, so the frames
                // that leave are added here to keep GetPosition right.
                slot.framesQueuedBefore += slot.queuedFrames.front();
                slot.queuedFrames.erase(slot.queuedFrames.begin());
            }
            // At the end of the data the buffer is not queued again. The queue then shrinks to
            // nothing, which is how Poll tells the end of a stream from a starved one.
            FillStreamBuffer(slot, buffer);
        }
    }

    // Ends the channel: its handles fail from now on and its callback waits for the update.
    void End(Channel channel, Slot& slot)
    {
        // The callback has to be moved out before Free, which clears it.
        if (slot.onEnd) {
            pendingEnds.push_back(PendingEnd{channel, std::move(slot.onEnd)});
        }
        Free(slot);
    }

    // Takes the oldest channel for a new sound when every one is busy. The sound did not end,
    // so no end is reported; its handles give ChannelStolen.
    Slot* Steal()
    {
        // Play order alone decides, so a paused or looping channel can be taken as well.
        auto oldest = std::min_element(slots.begin(), slots.end(),
                                       [](const Slot& a, const Slot& b) { return a.order < b.order; });
        if (oldest == slots.end()) {
            return nullptr;
        }
        // Has to be noted before Free, which moves the slot on to its next generation.
        oldest->stolenGeneration = oldest->generation;
        Free(*oldest);
        return &*oldest;
    }

    void Free(Slot& slot)
    {
        alSourceStop(slot.source);
        alSourcei(slot.source, AL_BUFFER, 0);
        slot.active = false;
        slot.onEnd = nullptr;
        slot.sound.reset();
        slot.decoder.reset();
        slot.group = nullptr;
        slot.queuedFrames.clear();
        // When the counter wraps round it skips 0, the value that Missing treats as no generation.
        if (++slot.generation == 0) {
            slot.generation = 1;
        }
    }

    void Poll()
    {
        for (uint32_t index = 0; index < slots.size(); ++index) {
            Slot& slot = slots[index];
            // The source of a paused slot may be in the stopped state, for instance after a seek
            // in a paused stream, and would be taken for finished here.
            if (!slot.active || slot.paused) {
                continue;
            }
            const bool stream = slot.decoder != nullptr;
            if (stream) {
                // Refilling comes before the state is read, so that a stream which ran dry but has
                // more data shows queued buffers below.
                RefillStream(slot);
            }
            ALint state = 0;
            alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
            if (state != AL_STOPPED) {
                continue;
            }
            ALint queued = 0;
            alGetSourcei(slot.source, AL_BUFFERS_QUEUED, &queued);
            if (stream && queued > 0) {
                // Starved, not finished: the refill above queued more.
                alSourcePlay(slot.source);
                continue;
            }
            End(Channel{index, slot.generation}, slot);
        }
    }

    void RenderElapsed()
    {
        SystemServices& clock = System();
        const uint64_t now = clock.Counter();
        const uint64_t frequency = std::max<uint64_t>(clock.CounterFrequency(), 1);
        // A counter that goes backwards counts as no time, instead of wrapping to a huge unsigned
        // difference.
        const uint64_t elapsed = now >= lastCounter ? now - lastCounter : 0;
        lastCounter = now;
        // The remainder keeps short steps from losing time. At a frequency of 1000000, a step of
        // 1000 units gives 44100000 / 1000000 = 44 frames and carries 100000; ten such steps give
        // 441 frames, not 440.
        const uint64_t scaled = elapsed * kMixRate + counterRemainder;
        uint64_t frames = scaled / frequency;
        counterRemainder = scaled % frequency;
        // Time above the cap is dropped, not made up later, because lastCounter has already moved
        // on.
        frames = std::min(frames, kMaxRenderFrames);
        while (frames > 0) {
            const size_t count = static_cast<size_t>(std::min<uint64_t>(frames, kRenderBlockFrames));
            // The loopback mix is stereo: two floats per frame.
            block.resize(count * 2);
            renderSamples(device, block.data(), static_cast<ALCsizei>(count));
            if (keepRendered) {
                rendered.insert(rendered.end(), block.begin(), block.end());
            }
            frames -= count;
            Poll();
        }
    }
};

SoundSystem::SoundSystem(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}
SoundSystem::~SoundSystem() = default;

std::unique_ptr<SoundSystem> SoundSystem::Create(Output output, int channelCount, Result* result)
{
    // Failure paths return through this. The half-built Impl is then destroyed and releases what
    // had been opened.
    auto fail = [result](Result why) {
        if (result) {
            *result = why;
        }
        return nullptr;
    };
    if (channelCount <= 0 || channelCount > 4096) {
        return fail(Result::DeviceUnavailable);
    }
    auto impl = std::make_unique<Impl>();
    impl->output = output;
    if (output == Output::Device) {
        // The sound libraries print why each of their backends found no device; the caller
        // says it once for them.
        const QuietStandardError quiet;
        impl->device = alcOpenDevice(nullptr);
        if (!impl->device) {
            return fail(Result::DeviceUnavailable);
        }
        // Key and value pairs ended by a zero. Any slot may play a mono or a stereo sound, so the
        // full count is asked for both kinds.
        const ALCint attributes[] = {ALC_MONO_SOURCES, channelCount, ALC_STEREO_SOURCES, channelCount, 0};
        impl->context = alcCreateContext(impl->device, attributes);
    } else {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            return fail(Result::DeviceUnavailable);
        }
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        // Set for the loopback output only; Update takes a non-null pointer as the sign that it
        // must render the mix itself.
        impl->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!openLoopback || !impl->renderSamples) {
            return fail(Result::DeviceUnavailable);
        }
        impl->device = openLoopback(nullptr);
        if (!impl->device) {
            return fail(Result::DeviceUnavailable);
        }
        // A plain linear mix, so what a test reads back is the sum of the channels' gains.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY, kMixRate, ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT,
                                     ALC_FALSE, ALC_MONO_SOURCES, channelCount, ALC_STEREO_SOURCES, channelCount, 0};
        impl->context = alcCreateContext(impl->device, attributes);
        // Without this the first Update would measure from zero and could render up to the
        // five-second cap.
        impl->lastCounter = System().Counter();
    }
    if (!impl->context) {
        return fail(Result::DeviceUnavailable);
    }
    impl->MakeCurrent();
    // Acts on the current context, so it follows MakeCurrent. With no distance model, placing a
    // source for its pan does not change its loudness.
    alDistanceModel(AL_NONE);
    // Sized once and not resized afterwards: PlaySound works out a channel's index from the slot's
    // address.
    impl->slots.resize(static_cast<size_t>(channelCount));
    if (result) {
        *result = Result::Ok;
    }
    return std::unique_ptr<SoundSystem>(new SoundSystem(std::move(impl)));
}

Output SoundSystem::GetOutput() const { return m_Impl->output; }
int SoundSystem::GetMixRate() const { return kMixRate; }

Result SoundSystem::CreateSound(const void* data, size_t size, bool stream, std::shared_ptr<Sound>& sound)
{
    sound.reset();
    if (!data || size == 0) {
        return Result::BadData;
    }
    // A private copy, so the caller may release its data as soon as this returns.
    auto bytes = std::make_shared<const std::vector<uint8_t>>(static_cast<const uint8_t*>(data),
                                                               static_cast<const uint8_t*>(data) + size);
    // For a stream this decoder serves only to check the data and read its format; PlaySound opens
    // another for each channel, and they share the encoded bytes.
    std::unique_ptr<VorbisMemoryDecoder> decoder = VorbisMemoryDecoder::Open(bytes);
    if (!decoder || decoder->GetChannelCount() < 1 || decoder->GetChannelCount() > 2 || decoder->GetSampleRate() <= 0) {
        return Result::BadData;
    }
    auto content = std::make_unique<Sound::Data>();
    content->stream = stream;
    content->channels = decoder->GetChannelCount();
    content->rate = decoder->GetSampleRate();
    content->frames = decoder->GetLengthFrames();
    if (stream) {
        content->encoded = std::move(bytes);
    } else {
        // No room is made ahead for the length the file claims: it may claim billions of frames.
        decoder->Read(content->pcm, content->frames);
        // The length claimed by the file is replaced by what was really decoded.
        content->frames = content->pcm.size() / static_cast<size_t>(content->channels);
        // SetPosition uses frames - 1 for samples, so an empty one must not get through.
        if (content->frames == 0) {
            return Result::BadData;
        }
    }
    sound.reset(new Sound(std::move(content)));
    return Result::Ok;
}

ChannelGroup* SoundSystem::CreateChannelGroup(const std::string& name)
{
    m_Impl->groups.push_back(std::unique_ptr<ChannelGroup>(new ChannelGroup(*this, name)));
    return m_Impl->groups.back().get();
}

void SoundSystem::ApplyGroupVolume(ChannelGroup& group)
{
    m_Impl->MakeCurrent();
    for (const Impl::Slot& slot : m_Impl->slots) {
        if (slot.active && slot.group == &group) {
            m_Impl->ApplyGain(slot);
        }
    }
}

Result SoundSystem::PlaySound(const std::shared_ptr<Sound>& sound, bool paused, Channel& channel)
{
    // Cleared first, so that a failure does not leave the caller with an old handle.
    channel = Channel{};
    if (!sound) {
        return Result::BadData;
    }
    Impl& impl = *m_Impl;
    impl.MakeCurrent();
    // A channel is taken from another sound only when no slot is idle.
    auto free = std::find_if(impl.slots.begin(), impl.slots.end(), [](const Impl::Slot& s) { return !s.active; });
    Impl::Slot* taken = free != impl.slots.end() ? &*free : impl.Steal();
    if (!taken) {
        return Result::NoFreeChannel;
    }
    Impl::Slot& slot = *taken;
    if (!slot.source) {
        alGetError();
        alGenSources(1, &slot.source);
        if (alGetError() != AL_NO_ERROR) {
            slot.source = 0;
            return Result::NoFreeChannel;
        }
        // The position is relative to the listener and does not fade with distance, so it works
        // purely as a pan.
        alSourcei(slot.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(slot.source, AL_ROLLOFF_FACTOR, 0.0f);
    }
    const Sound::Data& data = sound->GetDataForSystem();
    // Detaching the buffer also clears the source's static or streaming type, so one slot can play
    // a sample and later a stream.
    alSourcei(slot.source, AL_BUFFER, 0);
    alSourcei(slot.source, AL_LOOPING, AL_FALSE);
    slot.sound = sound;
    slot.volume = 1.0f;
    slot.pan = 0.0f;
    slot.mute = false;
    slot.paused = paused;
    slot.looping = false;
    slot.group = nullptr;
    slot.onEnd = nullptr;
    slot.decoderAtEnd = false;
    slot.started = !paused;
    slot.framesQueuedBefore = 0;
    slot.queuedFrames.clear();
    slot.order = ++impl.playCount;
    if (data.stream) {
        // Each channel decodes on its own, so the same stream can play on several channels at
        // different positions.
        slot.decoder = VorbisMemoryDecoder::Open(data.encoded);
        // On this and the later failures the slot is still inactive, so it remains free and no
        // handle to it is given out.
        if (!slot.decoder) {
            slot.sound.reset();
            return Result::BadData;
        }
        if (!slot.buffers[0]) {
            alGetError();
            alGenBuffers(static_cast<ALsizei>(kStreamBuffers), slot.buffers.data());
            if (alGetError() != AL_NO_ERROR) {
                slot.buffers = {};
                slot.decoder.reset();
                slot.sound.reset();
                return Result::NoFreeChannel;
            }
        }
        impl.QueueStreamFromStart(slot);
    } else {
        const ALuint buffer = impl.SampleBufferFor(sound);
        if (!buffer) {
            slot.sound.reset();
            return Result::BadData;
        }
        alSourcei(slot.source, AL_BUFFER, static_cast<ALint>(buffer));
    }
    impl.ApplyGain(slot);
    impl.ApplyPan(slot);
    // Set after the last step that can fail; from here on Find and Poll see the slot.
    slot.active = true;
    channel = Channel{static_cast<uint32_t>(&slot - impl.slots.data()), slot.generation};
    if (!paused) {
        alSourcePlay(slot.source);
    }
    return Result::Ok;
}

Result SoundSystem::Stop(Channel channel)
{
    Impl::Slot* slot = m_Impl->Find(channel);
    if (!slot) {
        return m_Impl->Missing(channel);
    }
    m_Impl->MakeCurrent();
    // Unlike a stolen channel, a stopped one does report its end, from Update rather than from
    // within this call.
    m_Impl->End(channel, *slot);
    return Result::Ok;
}

Result SoundSystem::SetPaused(Channel channel, bool paused)
{
    Impl::Slot* slot = m_Impl->Find(channel);
    if (!slot) {
        return m_Impl->Missing(channel);
    }
    m_Impl->MakeCurrent();
    // Playing a source that already plays would start it again from the beginning, so a repeated
    // state is ignored.
    if (paused != slot->paused) {
        slot->paused = paused;
        if (paused) {
            alSourcePause(slot->source);
        } else {
            slot->started = true;
            alSourcePlay(slot->source);
        }
    }
    return Result::Ok;
}

Result SoundSystem::GetPaused(Channel channel, bool& paused) const
{
    const Impl::Slot* slot = m_Impl->Find(channel);
    if (!slot) {
        return m_Impl->Missing(channel);
    }
    paused = slot->paused;
    return Result::Ok;
}

Result SoundSystem::SetVolume(Channel channel, float volume)
{
    Impl::Slot* slot = m_Impl->Find(channel);
    if (!slot) {
        return m_Impl->Missing(channel);
    }
    m_Impl->MakeCurrent();
    // Clamping would let NaN through, so a value that is not finite becomes silence.
    slot->volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    m_Impl->ApplyGain(*slot);
    return Result::Ok;
}

Result SoundSystem::GetVolume(Channel channel, float& volume) const
{
    const Impl::Slot* slot = m_Impl->Find(channel);
    if (!slot) {
        return m_Impl->Missing(channel);
    }
    volume = slot->volume;
    return Result::Ok;
}

Result SoundSystem::SetPan(Channel channel, float pan)
{
    Impl::Slot* slot = m_Impl->Find(channel);
    if (!slot) {
        return m_Impl->Missing(channel);
    }
    m_Impl->MakeCurrent();
    // A pan that is not finite falls back to the centre.
    slot->pan = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    m_Impl->ApplyPan(*slot);
    return Result::Ok;
}

Result SoundSystem::SetMute(Channel channel, bool mute)
{
    Impl::Slot* slot = m_Impl->Find(channel);
    if (!slot) {
        return m_Impl->Missing(channel);
    }
    m_Impl->MakeCurrent();
    slot->mute = mute;
    m_Impl->ApplyGain(*slot);
    return Result::Ok;
}

Result SoundSystem::SetLooping(Channel channel, bool looping)
{
    Impl::Slot* slot = m_Impl->Find(channel);
    if (!slot) {
        return m_Impl->Missing(channel);
    }
    m_Impl->MakeCurrent();
    slot->looping = looping;
    if (!slot->decoder) {
        // Samples loop inside OpenAL. On a stream this flag would repeat just the queued buffers,
        // so FillStreamBuffer rewinds the decoder instead.
        alSourcei(slot->source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    } else if (!slot->started) {
        // Not heard yet: queue it again, so that a short sound fills every buffer.
        slot->decoderAtEnd = !slot->decoder->Seek(slot->framesQueuedBefore);
        // Queued without looping, a sound of 3000 frames takes up one buffer; queued again with
        // looping on, it fills all four. The seek just above goes to framesQueuedBefore, so a
        // position set before the first play is kept.
        m_Impl->QueueStreamFromStart(*slot);
    } else if (looping && slot->decoderAtEnd) {
        // The rest of the stream is queued already; rewinding lets it carry on.
        slot->decoderAtEnd = !slot->decoder->Seek(0);
    }
    return Result::Ok;
}

Result SoundSystem::SetPosition(Channel channel, uint32_t milliseconds)
{
    Impl::Slot* slot = m_Impl->Find(channel);
    if (!slot) {
        return m_Impl->Missing(channel);
    }
    m_Impl->MakeCurrent();
    const Sound::Data& data = slot->sound->GetDataForSystem();
    // At a rate of 22050, 500 milliseconds are frame 11025. A time beyond the end is brought back
    // to the length.
    const uint64_t frame = std::min<uint64_t>(static_cast<uint64_t>(milliseconds) * data.rate / 1000, data.frames);
    if (!slot->decoder) {
        // An offset must lie inside the buffer, so the last valid one is frames - 1.
        alSourcei(slot->source, AL_SAMPLE_OFFSET, static_cast<ALint>(std::min<uint64_t>(frame, data.frames - 1)));
        return Result::Ok;
    }
    ALint state = 0;
    // Read before the stream is queued again, because that stops the source and the earlier state
    // would be lost.
    alGetSourcei(slot->source, AL_SOURCE_STATE, &state);
    slot->decoder->Seek(frame);
    slot->decoderAtEnd = false;
    // GetPosition adds OpenAL's offset to this, so it reports from the new place at once.
    slot->framesQueuedBefore = frame;
    m_Impl->QueueStreamFromStart(*slot);
    // A stream that had run dry is stopped rather than paused, and it starts again here too; a
    // paused one waits for SetPaused.
    if (state == AL_PLAYING || (state != AL_PAUSED && !slot->paused)) {
        alSourcePlay(slot->source);
    }
    return Result::Ok;
}

Result SoundSystem::GetPosition(Channel channel, uint32_t& milliseconds) const
{
    const Impl::Slot* slot = m_Impl->Find(channel);
    if (!slot) {
        return m_Impl->Missing(channel);
    }
    m_Impl->MakeCurrent();
    const Sound::Data& data = slot->sound->GetDataForSystem();
    ALint offset = 0;
    alGetSourcei(slot->source, AL_SAMPLE_OFFSET, &offset);
    uint64_t frame = static_cast<uint64_t>(std::max(offset, 0));
    if (slot->decoder) {
        // In a looping stream the count runs past the length: 25000 frames into a sound of 10000
        // stand at frame 5000. The max keeps a length of zero from being a divisor.
        frame = (frame + slot->framesQueuedBefore) % std::max<uint64_t>(data.frames, 1);
    }
    milliseconds = static_cast<uint32_t>(frame * 1000 / static_cast<uint64_t>(data.rate));
    return Result::Ok;
}

Result SoundSystem::IsPlaying(Channel channel, bool& playing) const
{
    playing = false;
    // A live handle is enough, so a paused channel counts as playing, and a finished one does
    // until Poll ends it.
    if (!m_Impl->Find(channel)) {
        return m_Impl->Missing(channel);
    }
    playing = true;
    return Result::Ok;
}

Result SoundSystem::GetCurrentSound(Channel channel, std::shared_ptr<Sound>& sound) const
{
    const Impl::Slot* slot = m_Impl->Find(channel);
    if (!slot) {
        sound.reset();
        return m_Impl->Missing(channel);
    }
    sound = slot->sound;
    return Result::Ok;
}

Result SoundSystem::SetChannelGroup(Channel channel, ChannelGroup* group)
{
    Impl::Slot* slot = m_Impl->Find(channel);
    if (!slot) {
        return m_Impl->Missing(channel);
    }
    m_Impl->MakeCurrent();
    // Null takes the channel out of its group, and its own volume then applies alone.
    slot->group = group;
    m_Impl->ApplyGain(*slot);
    return Result::Ok;
}

Result SoundSystem::SetEndCallback(Channel channel, EndCallback callback)
{
    Impl::Slot* slot = m_Impl->Find(channel);
    if (!slot) {
        return m_Impl->Missing(channel);
    }
    // Replaces any earlier callback; an empty one means that the end goes unreported.
    slot->onEnd = std::move(callback);
    return Result::Ok;
}

void SoundSystem::Update()
{
    Impl& impl = *m_Impl;
    impl.MakeCurrent();
    if (impl.renderSamples) {
        impl.RenderElapsed();
    }
    // Needed for a real device, which plays on by itself, and after steps too short to render a
    // frame.
    impl.Poll();
    // Follows Poll, since channels that ended there may have held the last reference to their
    // sound.
    impl.DropUnusedSampleBuffers();
    // A callback may play, stop or end channels: those ends wait for the next update.
    std::vector<Impl::PendingEnd> ends;
    ends.swap(impl.pendingEnds);
    for (Impl::PendingEnd& end : ends) {
        end.callback(end.channel);
    }
}

void SoundSystem::SetKeepRendered(bool keep)
{
    m_Impl->keepRendered = keep;
    if (!keep) {
        m_Impl->rendered.clear();
    }
}

std::vector<float> SoundSystem::TakeRendered()
{
    std::vector<float> out;
    // The swap leaves the store empty, so the next call returns only what is rendered from now on.
    out.swap(m_Impl->rendered);
    return out;
}

int SoundSystem::GetPlayingChannelCount() const
{
    // Paused channels count as well, because they keep their slots.
    return static_cast<int>(std::count_if(m_Impl->slots.begin(), m_Impl->slots.end(),
                                          [](const Impl::Slot& slot) { return slot.active; }));
}

} // namespace Platform::Audio
