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

// A frame whose four quarters each have a flat colour of their own.
struct QuarterFrame {
    FlatFrame topLeft;
    FlatFrame topRight;
    FlatFrame bottomLeft;
    FlatFrame bottomRight;
};

// How many chroma samples the file keeps: one per 2 x 2 pixels, one per 2 x 1, or one per pixel.
enum class TheoraChroma { Half420, Half422, Full444 };

// An Ogg Theora file of flat frames, width x height pixels (multiples of 16), at fps frames a
// second, encoded at the highest quality so flat levels come back within one step.
std::string EncodeTheora(int width, int height, int fps, const std::vector<FlatFrame>& frames);
// The same with quartered frames and the chroma layout given; quarters of 8 pixels or more
// keep their colours up to their edges.
std::string EncodeTheoraQuarters(int width, int height, int fps, TheoraChroma chroma,
                                 const std::vector<QuarterFrame>& frames);

} // namespace KavellTest
