#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace KavellTest {

// One frame of flat colour: the luma and the two chroma levels of every pixel.
struct FlatFrame {
    uint8_t y = 16;
    uint8_t u = 128;
    uint8_t v = 128;
};

// An Ogg Theora file of flat frames, width x height pixels (multiples of 16), at fps frames a
// second, encoded at the highest quality so flat levels come back within one step.
std::string EncodeTheora(int width, int height, int fps, const std::vector<FlatFrame>& frames);

} // namespace KavellTest
