// Writes small images of every kind the decoders read into the folder given, as seeds for
// fuzz_image_decoders.

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/support/ImageEncoders.h"

using namespace KavellTest;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // Missing parent folders are made too, and a folder that already exists is no error.
    std::filesystem::create_directories(folder);
    const std::vector<uint8_t> rgba = PatternSamples(12, 7, 4);
    const std::vector<uint8_t> rgb = PatternSamples(12, 7, 3);
    // Each entry holds a whole encoded file, and an empty string stands for a failed encoding. The
    // samples of grey12.j2k are all 3000, a value that needs 12 bits: it is above 255 and below
    // 4096.
    const struct {
        const char* name;
        std::string bytes;
    } seeds[] = {
        {"rgba.tga", BuildTga(12, 7, 32, 3, rgba)},
        {"rgba.png", EncodePng(12, 7, PNG_COLOR_TYPE_RGB_ALPHA, 8, rgba)},
        {"rgb-interlaced.png", EncodePng(12, 7, PNG_COLOR_TYPE_RGB, 8, rgb, true)},
        {"baseline.jpg", EncodeJpeg(12, 7, JpegKind::Colour, rgb)},
        {"progressive.jpg", EncodeJpeg(12, 7, JpegKind::Colour, rgb, 80, true)},
        {"rgba.jp2", EncodeJp2(12, 7, 4, Widened(rgba), Jp2Container::Jp2)},
        {"grey12.j2k", EncodeJp2(12, 7, 1, std::vector<int32_t>(12 * 7, 3000), Jp2Container::Codestream, 12)},
        {"mask.bmp", BuildBmp(12, 7, 8, PatternSamples(12, 7, 1))},
    };
    for (const auto& seed : seeds) {
        // The first failure ends the run with 1, as against 2 for wrong arguments; seeds written
        // before it stay in the folder.
        if (seed.bytes.empty()) {
            std::fprintf(stderr, "could not encode %s\n", seed.name);
            return 1;
        }
        // The temporary stream closes at the end of the statement. Binary mode keeps bytes that
        // look like line ends unchanged.
        std::ofstream(folder / seed.name, std::ios::binary) << seed.bytes;
    }
    return 0;
}
