// Feeds arbitrary bytes to the sound system as an Ogg Vorbis file, the way the engine's sound
// resources hand it their files: made as a sample (decoded whole) and as a stream, each played
// on the silent loopback output for up to two seconds, the stream looping. The checksums of its
// Ogg pages are made right first. Seeds: short tones, mono and stereo, and a chain of two,
// written by fuzz_seeds vorbis.
//   bash tools/fuzz.sh fuzz_vorbis

#include <cstdint>
#include <cstdlib>

#include "fuzz/OggChecksums.h"
#include "platform/audio/SoundSystem.h"
#include "platform/system/TestSystem.h"

using namespace Platform::Audio;

namespace {

Platform::ScopedTestSystem* g_Clock = nullptr;
SoundSystem* g_System = nullptr;

void Play(const std::shared_ptr<Sound>& sound, bool looping)
{
    Channel channel;
    if (g_System->PlaySound(sound, false, channel) != Result::Ok) {
        return;
    }
    g_System->SetLooping(channel, looping);
    for (int step = 0; step < 120; ++step) {
        (*g_Clock)->AdvanceSeconds(1.0 / 60);
        g_System->Update();
        bool playing = false;
        if (g_System->IsPlaying(channel, playing) != Result::Ok || !playing) {
            break;
        }
    }
    g_System->Stop(channel);
    g_System->Update();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // One system for the whole run: opening the output device is far slower than any input.
    g_Clock = new Platform::ScopedTestSystem;
    g_System = SoundSystem::Create(Output::NoSound, 4).release();
    if (!g_System) {
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> file = KavellFuzz::WithOggChecksums(data, size);
    for (const bool stream : {false, true}) {
        std::shared_ptr<Sound> sound;
        if (g_System->CreateSound(file.data(), file.size(), stream, sound) == Result::Ok) {
            Play(sound, stream);
        }
    }
    return 0;
}
