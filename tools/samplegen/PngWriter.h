#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SampleGen {

// Writes 8-bit RGB (3 channels) or RGBA (4) rows as a PNG file, through a temporary file that
// replaces the target only when it is complete. The bytes depend only on the pixels.
bool WritePng(const std::string& path, int width, int height, int channels, const std::vector<uint8_t>& pixels, std::string& error);

} // namespace SampleGen
