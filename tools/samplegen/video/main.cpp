// kavell_samplevideo: encodes the videos of the sample data set from their description as Ogg
// Theora files.
// Usage: kavell_samplevideo [--fonts FOLDER] DESCRIPTION OUTPUT_FOLDER
//
//   video FILE WIDTH HEIGHT FPS   starts a video; FILE is relative to the output folder, the
//                                 sides are multiples of 16
//   slide FRAMES                  starts a picture shown for that many frames; the lines after
//                                 it are its layers, in the form of the image descriptions
// "#" starts a comment.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/samplegen/Canvas.h"
#include "tools/samplegen/GeneratorFiles.h"
#include "tools/samplegen/ImageDescription.h"
#include "tools/samplegen/TextRasterizer.h"
#include "tools/samplegen/video/TheoraEncode.h"

#ifndef KAVELL_SAMPLEGEN_FONTS
#define KAVELL_SAMPLEGEN_FONTS "/usr/share/fonts/truetype/dejavu"
#endif

namespace {

struct Slide {
    int line = 0;
    int frames = 0;
    std::string layers;
};

struct Video {
    int line = 0;
    std::string file;
    int width = 0;
    int height = 0;
    int fps = 0;
    std::vector<Slide> slides;
};

int Fail(const std::string& message)
{
    std::fprintf(stderr, "kavell_samplevideo: %s\n", message.c_str());
    return 1;
}

bool Parse(const std::string& text, std::vector<Video>& videos, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::string content = line.substr(0, line.find('#'));
        std::istringstream words(content);
        std::string keyword;
        if (!(words >> keyword)) {
            continue;
        }
        const std::string where = std::to_string(number) + ": ";
        if (keyword == "video") {
            Video video;
            video.line = number;
            if (!(words >> video.file >> video.width >> video.height >> video.fps) || !SampleGen::IsContainedFileName(video.file) ||
                video.width <= 0 || video.height <= 0 || video.width % 16 || video.height % 16 || video.fps <= 0) {
                error = where + "expected: video FILE WIDTH HEIGHT FPS, sides multiples of 16";
                return false;
            }
            videos.push_back(video);
        } else if (keyword == "slide") {
            Slide slide;
            slide.line = number;
            if (videos.empty() || !(words >> slide.frames) || slide.frames <= 0) {
                error = where + "expected: slide FRAMES, inside a video";
                return false;
            }
            videos.back().slides.push_back(slide);
        } else if (!videos.empty() && !videos.back().slides.empty()) {
            videos.back().slides.back().layers += line + "\n";
        } else {
            error = where + "a layer outside a slide";
            return false;
        }
    }
    for (const Video& video : videos) {
        if (video.slides.empty()) {
            error = std::to_string(video.line) + ": the video has no slide";
            return false;
        }
    }
    return true;
}

// The slide's picture as rows of RGB bytes.
bool DrawSlide(const Video& video, const Slide& slide, SampleGen::TextRasterizer& text, std::vector<uint8_t>& rgb,
               std::string& error)
{
    const std::string description = "image slide.png " + std::to_string(video.width) + " " +
                                    std::to_string(video.height) + "\n" + slide.layers;
    std::vector<SampleGen::ImageSpec> images;
    if (!SampleGen::ParseImageDescription(description, images, error) || images.size() != 1) {
        error = "the slide of line " + std::to_string(slide.line) + ", its line " + error;
        return false;
    }
    SampleGen::Canvas canvas(video.width, video.height);
    for (const SampleGen::Layer& layer : images.front().layers) {
        if (layer.shape == SampleGen::Layer::kText) {
            SampleGen::TextMask mask;
            if (!text.Render(layer, mask, error)) {
                return false;
            }
            canvas.DrawText(layer, mask);
        } else {
            canvas.DrawShape(layer);
        }
    }
    rgb = canvas.ToBytes(true);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string fonts = KAVELL_SAMPLEGEN_FONTS;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--fonts" && i + 1 < argc) {
            fonts = argv[++i];
        } else {
            paths.push_back(arg);
        }
    }
    if (paths.size() != 2) {
        return Fail("usage: kavell_samplevideo [--fonts FOLDER] DESCRIPTION OUTPUT_FOLDER");
    }
    std::string text;
    if (!SampleGen::ReadWholeFile(paths[0], text)) {
        return Fail("cannot read " + paths[0]);
    }
    std::vector<Video> videos;
    std::string error;
    if (!Parse(text, videos, error)) {
        return Fail(paths[0] + ":" + error);
    }
    SampleGen::TextRasterizer rasterizer;
    if (!rasterizer.Open(fonts + "/DejaVuSans.ttf", fonts + "/DejaVuSans-Bold.ttf", error)) {
        return Fail(error);
    }
    const std::filesystem::path output = paths[1];
    for (const Video& video : videos) {
        std::vector<KavellSample::YCbCrPicture> pictures;
        for (const Slide& slide : video.slides) {
            std::vector<uint8_t> rgb;
            if (!DrawSlide(video, slide, rasterizer, rgb, error)) {
                return Fail(paths[0] + ": " + error);
            }
            const KavellSample::YCbCrPicture picture = KavellSample::PictureFromRgb(rgb, video.width, video.height);
            pictures.insert(pictures.end(), static_cast<size_t>(slide.frames), picture);
        }
        const std::string bytes = KavellSample::EncodeTheora(video.width, video.height, video.fps, KavellSample::ChromaLayout::Half420, pictures);
        const std::filesystem::path file = output / video.file;
        std::error_code failure;
        std::filesystem::create_directories(file.parent_path(), failure);
        std::ofstream out(file, std::ios::binary);
        if (bytes.empty() || !(out << bytes)) {
            return Fail(std::to_string(video.line) + ": cannot write " + file.string());
        }
    }
    return 0;
}
