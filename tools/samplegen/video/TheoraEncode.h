#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace KavellSample {

// How many chroma samples a picture keeps: one per 2 x 2 pixels, one per 2 x 1, or one per pixel.
enum class ChromaLayout { Half420, Half422, Full444 };

// The width and height of a chroma plane of a picture of that size.
int ChromaWidth(ChromaLayout layout, int width);
int ChromaHeight(ChromaLayout layout, int height);

// One picture: a luma plane of width x height and two chroma planes of the layout's size, rows
// packed.
struct YCbCrPicture {
    std::vector<uint8_t> y;
    std::vector<uint8_t> cb;
    std::vector<uint8_t> cr;
};

// The 4:2:0 picture of rows of RGB bytes (3 a pixel), in the studio range the decoder expects
// (BT.601: luma 16 to 235); each chroma sample averages its 2 x 2 pixels.
YCbCrPicture PictureFromRgb(const std::vector<uint8_t>& rgb, int width, int height);

// An Ogg Theora file of the pictures, width x height pixels (multiples of 16), at fps frames a
// second, encoded at the highest quality. The stream serial is fixed, so the same pictures give
// the same bytes.
std::string EncodeTheora(int width, int height, int fps, ChromaLayout layout,
                         const std::vector<YCbCrPicture>& pictures);

} // namespace KavellSample
