#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace SampleGen {

// A colour with straight alpha, each channel from 0 to 1.
struct Colour {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

// What a shape is filled with. Gradients run across the shape's own box, before it is turned.
struct Paint {
    enum Kind { kNone, kSolid, kVertical, kHorizontal, kRadial };

    Kind kind = kNone;
    Colour from;
    Colour to;
};

// One layer of an image: a shape, how it is painted, and how it is turned and repeated.
struct Layer {
    enum Shape { kFill, kRect, kCircle, kEllipse, kStar, kPolygon, kLine, kText };
    enum Align { kLeft, kCenter, kRight };

    Shape shape = kFill;
    // The shape's own numbers by key ("cx", "r", ...); every key the shape needs is present.
    std::map<std::string, float> numbers;
    Paint paint;
    float strokeWidth = 0.0f;
    Colour strokeColour;
    // The width of the soft edge in pixels; 1 is a plain anti-aliased edge.
    float feather = 1.0f;
    // Degrees, clockwise, about the shape's centre.
    float angle = 0.0f;
    // Copies turned evenly, 360 / copies degrees apart, about (aboutX, aboutY).
    int copies = 1;
    float aboutX = 0.0f;
    float aboutY = 0.0f;
    std::string text;
    Align align = kLeft;
    bool bold = false;
    int lineNumber = 0;

    float Number(const char* key) const { return numbers.at(key); }
};

struct ImageSpec {
    // Relative to the output folder, with "/" separators.
    std::string file;
    int width = 0;
    int height = 0;
    std::vector<Layer> layers;
    int lineNumber = 0;
};

// Reads the image list: "image FILE WIDTH HEIGHT" starts an image, each following line is one
// of its layers, "SHAPE key=value ...". "#" starts a comment. "include FILE in FOLDER" takes the
// images of another description (FILE found in `folder`, the including description's own), each
// drawn under FOLDER: two packages that show one picture describe it once. On a mistake returns
// false with the line number and what is wrong in `error`.
bool ParseImageDescription(const std::string& text, std::vector<ImageSpec>& images, std::string& error,
                           const std::filesystem::path& folder = {});

} // namespace SampleGen
