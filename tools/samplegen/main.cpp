// kavell_samplegen: draws the images of the sample data set from their descriptions.
// Usage: kavell_samplegen [--fonts FOLDER] DESCRIPTION... OUTPUT_FOLDER
// The fonts folder holds DejaVuSans.ttf and DejaVuSans-Bold.ttf; the default is the one the
// build found.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/samplegen/Canvas.h"
#include "tools/samplegen/GeneratorFiles.h"
#include "tools/samplegen/ImageDescription.h"
#include "tools/samplegen/PngWriter.h"
#include "tools/samplegen/TextRasterizer.h"

#ifndef KAVELL_SAMPLEGEN_FONTS
// Used only when the build does not define a folder; --fonts overrides either.
#define KAVELL_SAMPLEGEN_FONTS "/usr/share/fonts/truetype/dejavu"
#endif

namespace {

// Returns the exit code 1, so main can report a mistake and leave in one statement.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "kavell_samplegen: %s\n", message.c_str());
    return 1;
}

// Draws the layers in list order on a canvas of the image's size and writes the result as a PNG
// below the output folder. Messages get the line number of the layer or image in front, and main
// adds the description's name, as in "scenes.txt:12: ...".
bool DrawImage(const SampleGen::ImageSpec& image, SampleGen::TextRasterizer& text, const std::filesystem::path& output,
               std::string& error)
{
    SampleGen::Canvas canvas(image.width, image.height);
    for (const SampleGen::Layer& layer : image.layers) {
        if (layer.shape == SampleGen::Layer::kText) {
            SampleGen::TextMask mask;
            if (!text.Render(layer, mask, error)) {
                error = std::to_string(layer.lineNumber) + ": " + error;
                return false;
            }
            canvas.DrawText(layer, mask);
        } else {
            canvas.DrawShape(layer);
        }
    }
    const std::filesystem::path file = output / image.file;
    std::error_code failure;
    // A folder that exists already is not an error here, so images can share one.
    std::filesystem::create_directories(file.parent_path(), failure);
    if (failure) {
        error = std::to_string(image.lineNumber) + ": cannot make the folder " + file.parent_path().string();
        return false;
    }
    // An image without transparency is written without alpha.
    const bool opaque = canvas.IsOpaque();
    // The channel count and the byte layout both follow from opaque and have to agree, because
    // WritePng computes its row stride from the count.
    if (!SampleGen::WritePng(file.string(), image.width, image.height, opaque ? 3 : 4, canvas.ToBytes(opaque), error)) {
        error = std::to_string(image.lineNumber) + ": " + error;
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string fonts = KAVELL_SAMPLEGEN_FONTS;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A --fonts with nothing after it falls through and is taken as a path; when the option is
        // repeated, the last folder wins.
        if (arg == "--fonts" && i + 1 < argc) {
            fonts = argv[++i];
        } else {
            paths.push_back(arg);
        }
    }
    // At least one description and the output folder are needed.
    if (paths.size() < 2) {
        return Fail("usage: kavell_samplegen [--fonts FOLDER] DESCRIPTION... OUTPUT_FOLDER");
    }
    const std::filesystem::path output = paths.back();
    // With the output folder taken off the end, the remaining paths are all descriptions.
    paths.pop_back();

    // Every description is read before anything is drawn, so a mistake anywhere writes nothing.
    std::vector<std::pair<std::string, std::vector<SampleGen::ImageSpec>>> descriptions;
    for (const std::string& description : paths) {
        std::string text;
        if (!SampleGen::ReadWholeFile(description, text)) {
            return Fail("cannot read " + description);
        }
        std::vector<SampleGen::ImageSpec> images;
        std::string error;
        if (!SampleGen::ParseImageDescription(text, images, error, std::filesystem::path(description).parent_path())) {
            return Fail(description + ":" + error);
        }
        // The name stays with its images so that a drawing error can still point to the
        // description it came from.
        descriptions.emplace_back(description, std::move(images));
    }
    SampleGen::TextRasterizer rasterizer;
    std::string error;
    // Both faces have to open even when no layer holds text, and this happens before the first
    // image is written.
    if (!rasterizer.Open(fonts + "/DejaVuSans.ttf", fonts + "/DejaVuSans-Bold.ttf", error)) {
        return Fail(error);
    }
    for (const auto& [description, images] : descriptions) {
        for (const SampleGen::ImageSpec& image : images) {
            // The first failure ends the run; images written before it stay in the output folder.
            if (!DrawImage(image, rasterizer, output, error)) {
                return Fail(description + ":" + error);
            }
        }
    }
    return 0;
}
