// A 1024 x 768 colour JPEG decoded by the engine's decoder into an image texture, against
// libjpeg-turbo alone decoding the same file straight to B, G, R, A rows of a texture-sized
// buffer, the least the decoder could do.
#include <benchmark/benchmark.h>

#include <cstdio>

#include <jpeglib.h>

#include <vector>

#include "engine/render/DecodedImage.h"
#include "engine/render/ImageTexture.h"
#include "engine/render/JpegDecoder.h"
#include "tests/support/ImageEncoders.h"

using namespace KavellEngine;

namespace {

constexpr uint32_t kWidth = 1024;
constexpr uint32_t kHeight = 768;

// Encodes the picture on the first call and keeps it, so both cases decode the same bytes. Each
// case calls this before its loop, which leaves the encoding out of the time.
const std::string& Picture()
{
    static const std::string file =
        KavellTest::EncodeJpeg(kWidth, kHeight, KavellTest::JpegKind::Colour, KavellTest::PatternSamples(kWidth, kHeight, 3), 90);
    return file;
}

void JpegDecode_Engine(benchmark::State& state)
{
    const std::string& file = Picture();
    for (auto _ : state) {
        // A new image for every pass, so its set-up and release are timed, as the buffer's are in
        // the other case.
        DecodedImage image;
        if (!DecodeJpegData(reinterpret_cast<const uint8_t*>(file.data()), file.size(), image)) {
            state.SkipWithError("the decoder refused the picture");
            return;
        }
        benchmark::DoNotOptimize(image.GetTexels());
    }
}

void JpegDecode_Floor(benchmark::State& state)
{
    const std::string& file = Picture();
    for (auto _ : state) {
        jpeg_decompress_struct info{};
        jpeg_error_mgr errors{};
        // The error manager has to be in place before the decompressor is created, since creation
        // can already report errors through it.
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(file.data()), file.size());
        jpeg_read_header(&info, TRUE);
        // Must stand between reading the header, which sets a default colour space, and starting
        // the decompression, which uses the choice.
        info.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&info);
        // The output size is valid once decompression has started. Rows are spaced by the
        // texture's width, not the picture's.
        const size_t pitch = size_t(TextureSideFor(info.output_width)) * 4;
        std::vector<uint8_t> texels(pitch * TextureSideFor(info.output_height));
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = texels.data() + pitch * info.output_scanline;
            // Advances output_scanline, which both selects the next row and ends the loop.
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(texels.data());
    }
}

} // namespace

BENCHMARK(JpegDecode_Engine)->Name("Jpeg1024x768/Engine")->Unit(benchmark::kMillisecond);
BENCHMARK(JpegDecode_Floor)->Name("Jpeg1024x768/Floor")->Unit(benchmark::kMillisecond);
