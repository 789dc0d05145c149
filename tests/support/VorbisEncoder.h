#pragma once

#include <string>
#include <vector>

namespace KavellTest {

// An Ogg Vorbis file of the interleaved samples (-1 to 1), channels 1 or 2, at the highest
// quality, so levels come back within a few per cent. Files of different serials chain when one
// is put after the other.
std::string EncodeVorbis(const std::vector<float>& interleaved, int channels, int rate, int serial = 1);

// A sine tone of the given length, frequency and amplitude, the same in every channel.
std::vector<float> MakeTone(double seconds, double frequency, float amplitude, int channels, int rate);

} // namespace KavellTest
