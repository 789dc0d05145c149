// kavell_samplevideo: encodes the videos of the sample data set from their description as Ogg
// Theora files.
// Usage: kavell_samplevideo [--fonts FOLDER] DESCRIPTION OUTPUT_FOLDER
//
//   video FILE WIDTH HEIGHT FPS   starts a video; FILE is relative to the output folder, the
//                                 sides are multiples of 16
//   slide FRAMES                  starts a picture shown for that many frames; the lines after
//                                 it are its layers, in the form of the image descriptions
// "#" starts a comment.
#include <sstream>
#include <string>
#include <vector>

#include "tools/samplegen/Canvas.h"
#include "tools/samplegen/DescriptionRunner.h"
#include "tools/samplegen/GeneratorFiles.h"
#include "tools/samplegen/ImageDescription.h"
#include "tools/samplegen/TextRasterizer.h"
#include "tools/samplegen/video/TheoraEncode.h"

#ifndef KAVELL_SAMPLEGEN_FONTS
// Only a default: the build can define another folder, and main looks for the two DejaVu font
// files in the folder of the run.
#define KAVELL_SAMPLEGEN_FONTS "/usr/share/fonts/truetype/dejavu"
#endif

namespace {

// The layers are kept as unparsed text, one line each, until DrawSlide hands them to the image
// parser.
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

// The last video and its last slide are the open ones, so each line attaches to what came before
// it. Layer lines are only collected here; a mistake in one shows up when the slide is drawn.
bool Parse(const std::string& text, std::vector<Video>& videos, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Without a "#", find gives npos and substr keeps the whole line.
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
            // The uncut line is stored, so text from a "#" on also reaches the image parser. Blank
            // and comment lines were skipped above and do not count in the slide's own line
            // numbers.
            videos.back().slides.back().layers += line + "\n";
        } else {
            error = where + "a layer outside a slide";
            return false;
        }
    }
    // Since a slide has at least one frame, this check ensures that EncodeTheora gets at least one
    // picture, which it needs to mark the end of the stream.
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
    // The canvas has the video's size, so the bytes it returns fit the width and height later
    // given to PictureFromRgb.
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
    // Declared before the tool because both lambdas hold a reference to it, so it has to outlive
    // them.
    SampleGen::TextRasterizer rasterizer;
    SampleGen::DescriptionTool<Video> tool;
    tool.name = "kavell_samplevideo";
    tool.fonts = KAVELL_SAMPLEGEN_FONTS;
    tool.parse = Parse;
    // Opens the regular and the bold font, which has to happen before make draws a text layer.
    tool.prepare = [&rasterizer](const SampleGen::DescriptionRun& run, std::string& error) {
        return rasterizer.Open(run.fonts + "/DejaVuSans.ttf", run.fonts + "/DejaVuSans-Bold.ttf", error);
    };
    // Draws and converts each slide once, then repeats the picture for its frames. All frames of a
    // video are in memory together: at 640 x 480 one takes 460800 bytes, so 100 frames need about
    // 46 MB. If a slide fails, bytes is left as it was.
    tool.make = [&rasterizer](const Video& video, std::string& bytes, std::string& error) {
        std::vector<KavellSample::YCbCrPicture> pictures;
        for (const Slide& slide : video.slides) {
            std::vector<uint8_t> rgb;
            if (!DrawSlide(video, slide, rasterizer, rgb, error)) {
                return false;
            }
            const KavellSample::YCbCrPicture picture = KavellSample::PictureFromRgb(rgb, video.width, video.height);
            pictures.insert(pictures.end(), static_cast<size_t>(slide.frames), picture);
        }
        // The layout has to be Half420, the only one PictureFromRgb produces; with another, the
        // encoder would read chroma planes larger than those it is given.
        bytes = KavellSample::EncodeTheora(video.width, video.height, video.fps, KavellSample::ChromaLayout::Half420, pictures);
        return true;
    };
    return SampleGen::RunDescriptionTool(tool, argc, argv);
}
