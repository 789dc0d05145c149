// Writes the seeds of the fuzz targets whose inputs the tests build in code rather than keep as
// fixtures, made with the same encoders as the tests' files:
//   fuzz_seeds images <folder>   small images of every kind the decoders read
//   fuzz_seeds theora <folder>   short videos in each chroma layout
//   fuzz_seeds vorbis <folder>   short tones, mono and stereo, and a chain of two

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ImageEncoders.h"
#include "tests/support/TheoraEncoder.h"
#include "tests/support/VorbisEncoder.h"

using namespace KavellTest;

namespace {

struct Seed {
    const char* name;
    std::string bytes;
};

std::vector<Seed> ImageSeeds()
{
    const std::vector<uint8_t> rgba = PatternSamples(12, 7, 4);
    const std::vector<uint8_t> rgb = PatternSamples(12, 7, 3);
    return {
        {"rgba.tga", BuildTga(12, 7, 32, 3, rgba)},
        {"rgba.png", EncodePng(12, 7, PNG_COLOR_TYPE_RGB_ALPHA, 8, rgba)},
        {"rgb-interlaced.png", EncodePng(12, 7, PNG_COLOR_TYPE_RGB, 8, rgb, true)},
        {"baseline.jpg", EncodeJpeg(12, 7, JpegKind::Colour, rgb)},
        {"progressive.jpg", EncodeJpeg(12, 7, JpegKind::Colour, rgb, 80, true)},
        {"rgba.jp2", EncodeJp2(12, 7, 4, Widened(rgba), Jp2Container::Jp2)},
        {"grey12.j2k", EncodeJp2(12, 7, 1, std::vector<int32_t>(12 * 7, 3000), Jp2Container::Codestream, 12)},
        {"mask.bmp", BuildBmp(12, 7, 8, PatternSamples(12, 7, 1))},
    };
}

std::vector<Seed> TheoraSeeds()
{
    const QuarterFrame first{{116, 128, 128}, {116, 128, 200}, {116, 200, 128}, {116, 90, 90}};
    const QuarterFrame second{{66, 128, 128}, {216, 60, 60}, {116, 128, 128}, {16, 200, 200}};
    return {
        {"420.ogv", EncodeTheoraQuarters(32, 16, 25, TheoraChroma::Half420, {first, second})},
        {"422.ogv", EncodeTheoraQuarters(16, 32, 25, TheoraChroma::Half422, {first, second})},
        {"444.ogv", EncodeTheoraQuarters(16, 16, 25, TheoraChroma::Full444, {first})},
    };
}

std::vector<Seed> VorbisSeeds()
{
    const std::string mono = EncodeVorbis(MakeTone(0.1, 441.0, 0.5f, 1, 22050), 1, 22050, 1);
    const std::string stereo = EncodeVorbis(MakeTone(0.1, 882.0, 0.5f, 2, 44100), 2, 44100, 2);
    return {{"mono.ogg", mono}, {"stereo.ogg", stereo}, {"chain.ogg", stereo + EncodeVorbis(MakeTone(0.1, 441.0, 0.3f, 2, 44100), 2, 44100, 3)}};
}

} // namespace

int main(int argc, char** argv)
{
    const std::string kind = argc == 3 ? argv[1] : "";
    const std::vector<Seed> seeds = kind == "images" ? ImageSeeds() : kind == "theora" ? TheoraSeeds() : kind == "vorbis" ? VorbisSeeds()
                                                                                                                     : std::vector<Seed>();
    if (seeds.empty()) {
        std::fprintf(stderr, "usage: %s images|theora|vorbis folder\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[2];
    std::filesystem::create_directories(folder);
    for (const Seed& seed : seeds) {
        if (seed.bytes.empty()) {
            std::fprintf(stderr, "could not encode %s\n", seed.name);
            return 1;
        }
        std::ofstream(folder / seed.name, std::ios::binary) << seed.bytes;
    }
    return 0;
}
