// Feeds arbitrary bytes to the engine's Theora video as an .ogv file read through the file
// manager: opened as a looping colour video, as the grey half of a pair, and as a pair of
// itself, each played for up to 40 frames on a clock the target steps. The checksums of its Ogg
// pages are made right first. Seeds: short videos in each chroma layout, written by fuzz_seeds
// theora.
//   bash tools/fuzz.sh fuzz_theora

#include <cstdint>

#include "engine/render/TheoraVideo.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/OggChecksums.h"
#include "platform/system/TestSystem.h"

using namespace KavellEngine;

namespace {

constexpr int kFrames = 40;

template <typename Video>
void Play(Video& video, Platform::ScopedTestSystem& clock)
{
    for (int frame = 0; frame < kFrames && video.IsOpen(); ++frame) {
        clock->AdvanceSeconds(0.1);
        video.Update();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Platform::ScopedTestSystem clock;
    const std::vector<uint8_t> video = KavellFuzz::WithOggChecksums(data, size);
    KavellFuzz::FuzzFileManager files;
    files.Put(u"fuzz.ogv", video.data(), video.size());

    aTheoraVideo colour(String(u"fuzz.ogv"), nullptr, false);
    if (!colour.Open(true)) {
        return 0;
    }
    Play(colour, clock);
    aTheoraVideo grey(String(u"fuzz.ogv"), nullptr, true);
    grey.SetGreyMode(true);
    if (grey.Open(false)) {
        Play(grey, clock);
    }
    aTheoraAVideo pair(String(u"fuzz.ogv"), String(u"fuzz.ogv"), nullptr);
    if (pair.Open(false)) {
        Play(pair, clock);
    }
    return 0;
}
