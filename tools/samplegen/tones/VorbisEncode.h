#pragma once

#include <string>
#include <vector>

namespace KavellSample {

// An Ogg Vorbis file of the interleaved samples (-1 to 1) in one or two channels, at a VBR
// quality from -0.1 to 1. The stream serial is the one given, not drawn, so the same samples give
// the same bytes; files of different serials can be chained by putting one after the other.
std::string EncodeVorbis(const std::vector<float>& interleaved, int channels, int rate, float quality, int serial = 1);

} // namespace KavellSample
