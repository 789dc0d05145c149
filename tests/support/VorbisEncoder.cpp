/*
 * Makes sine tones for tests and encodes float samples as Ogg Vorbis through KavellSample, with
 * the quality argument fixed at 1.0.
 */
#include "tests/support/VorbisEncoder.h"

#include <cmath>
#include <numbers>

#include "tools/samplegen/tones/VorbisEncode.h"

namespace KavellTest {

std::string EncodeVorbis(const std::vector<float>& interleaved, int channels, int rate, int serial)
{
    return KavellSample::EncodeVorbis(interleaved, channels, rate, 1.0f, serial);
}

std::vector<float> MakeTone(double seconds, double frequency, float amplitude, int channels, int rate)
{
    // A part of a frame is cut off: 0.01 s at 22050 Hz gives 220 frames, not 220.5.
    const auto frames = static_cast<size_t>(seconds * rate);
    std::vector<float> out(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        const auto value = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(i) / rate));
        for (int c = 0; c < channels; ++c) {
            // Samples are interleaved: with two channels, frame 3 fills out[6] and out[7].
            out[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = value;
        }
    }
    return out;
}

} // namespace KavellTest
