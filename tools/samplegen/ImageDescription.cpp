/*
 * Reads the text that describes images into ImageSpec records, each with its layers in drawing
 * order. ParseLines splits each line into words, handles "include" and "image" lines itself and
 * gives other lines to ParseLayer, which checks their keys against the table in ShapeRules. An
 * include runs ParseLines again on the same image list and name set, so file names stay unique
 * across both descriptions. The first problem ends the parse, and each level puts its position in
 * front of the message.
 */
#include "tools/samplegen/ImageDescription.h"

#include "tools/samplegen/GeneratorFiles.h"

#include <charconv>
#include <set>
#include <sstream>

namespace SampleGen {

namespace {

// The keys listed here hold numbers and go into Layer::numbers under their own names. Other keys,
// such as paint, are left to ParseLayerValue or ParseTextValue.
struct ShapeRule {
    const char* name;
    Layer::Shape shape;
    std::vector<std::string> required;
    std::vector<std::string> optional;
};

// Built on the first call and kept until the program ends, so ParseLayer can hold a pointer into
// it.
const std::vector<ShapeRule>& ShapeRules()
{
    static const std::vector<ShapeRule> rules = {
        {"fill", Layer::kFill, {}, {}},
        {"rect", Layer::kRect, {"x", "y", "w", "h"}, {"radius"}},
        {"circle", Layer::kCircle, {"cx", "cy", "r"}, {}},
        {"ellipse", Layer::kEllipse, {"cx", "cy", "rx", "ry"}, {}},
        {"star", Layer::kStar, {"cx", "cy", "outer", "inner", "points"}, {}},
        {"polygon", Layer::kPolygon, {"x0", "y0", "x1", "y1", "x2", "y2"}, {"x3", "y3", "x4", "y4", "x5", "y5"}},
        {"line", Layer::kLine, {"x0", "y0", "x1", "y1", "width"}, {}},
        {"text", Layer::kText, {"x", "y", "size"}, {}},
    };
    return rules;
}

// Splits at blanks; a value in double quotes (key="a b") keeps its blanks. "#" at the start of a
// word ends the line.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error)
{
    size_t pos = 0;
    while (pos < line.size()) {
        if (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '\r') {
            ++pos;
            continue;
        }
        // Checked only where a word begins, so the "#" in paint=#ff0000 does not start a comment.
        if (line[pos] == '#') {
            break;
        }
        std::string word;
        bool quoted = false;
        for (; pos < line.size(); ++pos) {
            const char ch = line[pos];
            // Quotes may open in the middle of a word and are not kept: text="a b" becomes the
            // single word text=a b.
            if (ch == '"') {
                quoted = !quoted;
                continue;
            }
            if (!quoted && (ch == ' ' || ch == '\t' || ch == '\r')) {
                break;
            }
            word += ch;
        }
        if (quoted) {
            error = "unclosed quote";
            return false;
        }
        words.push_back(std::move(word));
    }
    return true;
}

// from_chars ignores the locale, so the decimal sign is a point everywhere. The whole text must be
// used up: "12px" and an empty text both fail.
bool ParseFloat(const std::string& text, float& out)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

// Fails on "1.5", where reading stops at the point, and on a number too large for an int.
bool ParseInt(const std::string& text, int& out)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

int HexDigit(char ch)
{
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa".
bool ParseColour(const std::string& text, Colour& out)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return false;
    }
    // Alpha starts at 1, so the six-digit form is opaque.
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Two digits make one channel: "#ff800040" gives 255, 128, 0 and 64, each divided by 255.
    for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

std::vector<std::string> SplitAt(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) {
        parts.push_back(part);
    }
    // getline yields no empty part after a trailing separator. Without this one, "1,2," would pass
    // for the two numbers of `about`.
    if (!text.empty() && text.back() == separator) {
        parts.emplace_back();
    }
    return parts;
}

// "none", a colour, or "vertical|horizontal|radial:FROM:TO".
bool ParsePaint(const std::string& text, Paint& out)
{
    if (text == "none") {
        out = Paint();
        return true;
    }
    const std::vector<std::string> parts = SplitAt(text, ':');
    if (parts.size() == 1) {
        out.kind = Paint::kSolid;
        return ParseColour(parts[0], out.from);
    }
    if (parts.size() != 3) {
        return false;
    }
    if (parts[0] == "vertical") {
        out.kind = Paint::kVertical;
    } else if (parts[0] == "horizontal") {
        out.kind = Paint::kHorizontal;
    } else if (parts[0] == "radial") {
        out.kind = Paint::kRadial;
    } else {
        return false;
    }
    // A gradient needs both colours; out may be partly filled when this fails, and the caller
    // gives up on the description.
    return ParseColour(parts[1], out.from) && ParseColour(parts[2], out.to);
}

// Returns false for an unknown key and for a bad value alike; ParseLayer words one message for
// both.
bool ParseLayerValue(Layer& layer, const std::string& key, const std::string& value)
{
    if (key == "paint") {
        return ParsePaint(value, layer.paint);
    }
    if (key == "stroke") {
        const std::vector<std::string> parts = SplitAt(value, ':');
        // A width of 0 is refused because elsewhere it stands for having no stroke.
        return parts.size() == 2 && ParseFloat(parts[0], layer.strokeWidth) && layer.strokeWidth > 0.0f &&
               ParseColour(parts[1], layer.strokeColour);
    }
    if (key == "feather") {
        // Coverage divides by the feather, so 0 cannot be let through.
        return ParseFloat(value, layer.feather) && layer.feather > 0.0f;
    }
    if (key == "angle") {
        return ParseFloat(value, layer.angle);
    }
    if (key == "copies") {
        // DrawShape divides the full turn by this count, and with less than one copy it would draw
        // nothing.
        return ParseInt(value, layer.copies) && layer.copies >= 1;
    }
    if (key == "about") {
        const std::vector<std::string> parts = SplitAt(value, ',');
        return parts.size() == 2 && ParseFloat(parts[0], layer.aboutX) && ParseFloat(parts[1], layer.aboutY);
    }
    return false;
}

// Text takes only these four keys besides its numbers; stroke, feather, angle, copies and about
// end in false here.
bool ParseTextValue(Layer& layer, const std::string& key, const std::string& value)
{
    if (key == "text") {
        layer.text = value;
        return !value.empty();
    }
    if (key == "align") {
        if (value == "left") layer.align = Layer::kLeft;
        else if (value == "center") layer.align = Layer::kCenter;
        else if (value == "right") layer.align = Layer::kRight;
        else return false;
        return true;
    }
    if (key == "bold") {
        layer.bold = value == "true";
        return value == "true" || value == "false";
    }
    if (key == "paint") {
        return ParsePaint(value, layer.paint);
    }
    return false;
}

bool ParseLayer(const std::vector<std::string>& words, Layer& layer, std::string& error)
{
    const ShapeRule* rule = nullptr;
    for (const ShapeRule& candidate : ShapeRules()) {
        if (words[0] == candidate.name) {
            rule = &candidate;
        }
    }
    if (!rule) {
        error = "unknown shape '" + words[0] + "'";
        return false;
    }
    layer.shape = rule->shape;
    std::set<std::string> seen;
    for (size_t i = 1; i < words.size(); ++i) {
        // Only the first "=" separates, so a value may contain more of them: text="a=b" gives the
        // value a=b.
        const size_t equals = words[i].find('=');
        if (equals == std::string::npos || equals == 0) {
            error = "'" + words[i] + "' is not key=value";
            return false;
        }
        const std::string key = words[i].substr(0, equals);
        const std::string value = words[i].substr(equals + 1);
        if (!seen.insert(key).second) {
            error = "'" + key + "' given twice";
            return false;
        }
        bool known = false;
        // Numeric keys of this shape are used up here. A key that belongs to another shape, such
        // as cx on a rect, goes on to the parsers below and fails there.
        for (const std::vector<std::string>* keys : {&rule->required, &rule->optional}) {
            for (const std::string& number : *keys) {
                if (number == key) {
                    known = true;
                    if (!ParseFloat(value, layer.numbers[key])) {
                        error = "'" + key + "' needs a number, not '" + value + "'";
                        return false;
                    }
                }
            }
        }
        if (known) {
            continue;
        }
        const bool parsed = layer.shape == Layer::kText ? ParseTextValue(layer, key, value) : ParseLayerValue(layer, key, value);
        if (!parsed) {
            error = "bad or unknown '" + key + "=" + value + "' for " + rule->name;
            return false;
        }
    }
    // Can only be checked after the loop, since keys may come in any order.
    for (const std::string& key : rule->required) {
        if (!seen.count(key)) {
            error = std::string(rule->name) + " needs '" + key + "'";
            return false;
        }
    }
    // The text is no number and so is not in the rule's required list; it needs a check of its
    // own.
    if (layer.shape == Layer::kText && layer.text.empty()) {
        error = "text needs 'text'";
        return false;
    }
    // StarVertices cuts the number down to an int and divides by it; from 2 on there are at least
    // 4 corners.
    if (layer.shape == Layer::kStar && layer.Number("points") < 2.0f) {
        error = "a star needs at least 2 points";
        return false;
    }
    if (layer.shape == Layer::kPolygon) {
        // Corners 0 to 2 are required, so only the optional ones can be incomplete. x4 y4 without
        // x3 y3 is refused, because PolygonVertices stops at the first gap and would drop that
        // corner.
        for (int i = 3; i < 6; ++i) {
            const bool x = layer.numbers.count("x" + std::to_string(i)) != 0;
            const bool y = layer.numbers.count("y" + std::to_string(i)) != 0;
            const bool before = i == 3 || layer.numbers.count("x" + std::to_string(i - 1)) != 0;
            if (x != y || (x && !before)) {
                error = "a polygon's corners come as x and y pairs, x0 y0 onwards";
                return false;
            }
        }
    }
    // Reached by a layer with neither key, or with paint=none and no stroke.
    if (layer.paint.kind == Paint::kNone && layer.strokeWidth == 0.0f) {
        error = "the layer draws nothing: give it a paint or a stroke";
        return false;
    }
    return true;
}

// Relative, with "/" separators, never outside the output folder, and a PNG.
bool IsSafeFileName(const std::string& file)
{
    // The ending must be in lower case, and a bare ".png" is too short to pass.
    return IsContainedFileName(file) && file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0;
}

// The lines of one description. Images are drawn under `prefix`; `folder` is where an include
// line's file is looked for, and an included description (`nested`) includes nothing itself.
bool ParseLines(const std::string& text, const std::filesystem::path& folder, const std::string& prefix, bool nested,
                std::vector<ImageSpec>& images, std::set<std::string>& files, std::string& error)
{
    std::istringstream in(text);
    std::string line;
    // Layers belong to the image line above them, never to the last image of an include.
    bool inImage = false;
    // Blank and comment lines are counted too, so messages give the position an editor shows.
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        std::vector<std::string> words;
        std::string problem;
        if (!SplitWords(line, words, problem)) {
            error = std::to_string(lineNumber) + ": " + problem;
            return false;
        }
        if (words.empty()) {
            continue;
        }
        if (words[0] == "include") {
            // Refusing nested includes keeps the recursion one level deep, so a file that includes
            // itself ends in an error instead of looping.
            if (nested || words.size() != 4 || words[2] != "in" || !IsContainedFileName(words[1]) ||
                !IsContainedFileName(words[3])) {
                error = std::to_string(lineNumber) +
                        ": expected 'include FILE in FOLDER', both relative paths inside their folders, and no "
                        "include in an included file";
                return false;
            }
            std::string included;
            if (!ReadWholeFile((folder / words[1]).string(), included)) {
                error = std::to_string(lineNumber) + ": cannot read " + words[1];
                return false;
            }
            // With "include icons.txt in ui", an image a.png becomes ui/a.png. The inner message
            // goes into problem and is wrapped below, giving for example "7: in icons.txt:3:
            // unclosed quote".
            if (!ParseLines(included, folder, prefix + words[3] + "/", true, images, files, problem)) {
                error = std::to_string(lineNumber) + ": in " + words[1] + ":" + problem;
                return false;
            }
            inImage = false;
            continue;
        }
        if (words[0] == "image") {
            ImageSpec image;
            image.lineNumber = lineNumber;
            // The upper limit also bounds the memory of a Canvas: 4096 x 4096 pixels of four
            // floats take 256 MiB.
            if (words.size() != 4 || !ParseInt(words[2], image.width) || !ParseInt(words[3], image.height) ||
                image.width < 1 || image.height < 1 || image.width > 4096 || image.height > 4096) {
                error = std::to_string(lineNumber) + ": expected 'image FILE WIDTH HEIGHT' (sides 1 to 4096)";
                return false;
            }
            image.file = prefix + words[1];
            // Checked with the prefix in place, since that is the path the image is written to.
            if (!IsSafeFileName(image.file)) {
                error = std::to_string(lineNumber) + ": '" + image.file + "' must be a relative .png path inside the output folder";
                return false;
            }
            // Names are compared with their prefix, so the same file name under two include
            // folders is no clash.
            if (!files.insert(image.file).second) {
                error = std::to_string(lineNumber) + ": '" + image.file + "' is listed twice";
                return false;
            }
            // Goes into the list before its layers are read; the layer lines that follow are added
            // to images.back().
            images.push_back(std::move(image));
            inImage = true;
            continue;
        }
        if (!inImage) {
            error = std::to_string(lineNumber) + ": a layer before the first 'image' line or right after an include";
            return false;
        }
        Layer layer;
        layer.lineNumber = lineNumber;
        if (!ParseLayer(words, layer, problem)) {
            error = std::to_string(lineNumber) + ": " + problem;
            return false;
        }
        images.back().layers.push_back(std::move(layer));
    }
    return true;
}

} // namespace

// Images are appended to the caller's list, which is not cleared first; after a failure it still
// holds those read so far.
bool ParseImageDescription(const std::string& text, std::vector<ImageSpec>& images, std::string& error,
                           const std::filesystem::path& folder)
{
    std::set<std::string> files;
    return ParseLines(text, folder, std::string(), false, images, files, error);
}

} // namespace SampleGen
