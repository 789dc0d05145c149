// kavell_samplelabels: writes the end-of-scene label movies of the sample data set from their
// description, so that a new scene adds one line instead of renumbering a hand-written timeline.
// Usage: kavell_samplelabels DESCRIPTION OUTPUT_FOLDER
//
// "movie FILE NAME" starts a definition library (FILE relative to the output folder) holding one
// movie NAME; each "scene SCENE TEXT" after it adds a frame labelled SCENE that shows TEXT (the
// rest of the line), in the order of the lines. "#" starts a comment.
//
// Frame i of the movie holds the text instance SCENE, born on frame i and gone on frame i + 1,
// and stops there, so that the movie shows the text of the label it was sent to. The texts are
// set in the card's style below.
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/samplegen/DescriptionRunner.h"
#include "tools/samplegen/GeneratorFiles.h"

namespace {

// The style of the end-of-scene card's one line.
constexpr const char* kTextStyle =
    R"(face="DejaVu Sans" size="22" color="0x5a4050" align="center" width="420" height="32" bold="1")";

struct SceneLabel {
    std::string scene;
    std::string text;
};

struct LabelMovie {
    std::string file;
    std::string name;
    std::vector<SceneLabel> labels;
    int line = 0;
};

// A movie or scene name becomes an instance name that tests and scripts find by dotted path: only
// letters, digits and underscores.
bool IsPlainName(const std::string& name)
{
    if (name.empty()) {
        return false;
    }
    for (const char ch : name) {
        const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
        if (!plain) {
            return false;
        }
    }
    return true;
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool Parse(const std::string& text, std::vector<LabelMovie>& movies, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    std::set<std::string> files;
    std::set<std::string> scenes;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (const size_t hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream words(line);
        std::string keyword;
        std::string name;
        if (!(words >> keyword)) {
            continue;
        }
        const std::string where = std::to_string(number) + ": ";
        if (keyword == "movie") {
            std::string file;
            std::string rest;
            if (!(words >> file >> name) || (words >> rest) || !SampleGen::IsContainedFileName(file) || !IsPlainName(name)) {
                error = where + "expected 'movie FILE NAME', FILE a relative path inside the folder, NAME of letters, "
                                "digits and underscores";
                return false;
            }
            if (!files.insert(file).second) {
                error = where + "the file " + file + " is written twice";
                return false;
            }
            movies.push_back({file, name, {}, number});
            scenes.clear();
        } else if (keyword == "scene") {
            std::string rest;
            std::getline(words, rest);
            rest = Trimmed(rest);
            const size_t gap = rest.find_first_of(" \t");
            name = rest.substr(0, gap);
            const std::string shown = gap == std::string::npos ? std::string() : Trimmed(rest.substr(gap));
            if (movies.empty() || !IsPlainName(name) || shown.empty()) {
                error = where + "expected 'scene NAME TEXT' after a 'movie' line, NAME of letters, digits and underscores";
                return false;
            }
            if (!scenes.insert(name).second) {
                error = where + "the scene " + name + " has a label already";
                return false;
            }
            movies.back().labels.push_back({name, shown});
        } else {
            error = where + "unknown line '" + keyword + "'";
            return false;
        }
    }
    for (const LabelMovie& movie : movies) {
        if (movie.labels.empty()) {
            error = std::to_string(movie.line) + ": the movie " + movie.name + " has no scene";
            return false;
        }
    }
    return true;
}

std::string EscapedAttribute(const std::string& text)
{
    std::string out;
    for (const char ch : text) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += ch; break;
        }
    }
    return out;
}

std::string Encode(const LabelMovie& movie)
{
    std::ostringstream xml;
    const size_t count = movie.labels.size();
    xml << "<!-- Written by kavell_samplelabels from the sample's labels.txt: edit that, not this. -->\n"
        << "<screens>\n"
        << "    <!-- One frame per scene, named after it; the message shows its scene's frame. -->\n"
        << "    <Definition type=\"movie\" name=\"" << movie.name << "\" length=\"" << count << "\" fps=\"30\">\n";
    for (size_t i = 0; i < count; ++i) {
        xml << "        <Label frame=\"" << i << "\" name=\"" << movie.labels[i].scene << "\"/>\n";
    }
    for (size_t i = 0; i < count; ++i) {
        xml << "        <Event frame=\"" << i << "\" type=\"stop\"/>\n";
    }
    for (size_t i = 0; i < count; ++i) {
        const SceneLabel& label = movie.labels[i];
        xml << "        <Instance type=\"text\" instancename=\"" << label.scene << "\" text=\"" << EscapedAttribute(label.text)
            << "\" " << kTextStyle << " depth=\"0\" create=\"" << i << "\" death=\"" << i + 1
            << "\" regx=\"0\" regy=\"0\">\n"
            << "            <Frame alpha=\"100\" transform=\"1 0 0 1 0 0\"/>\n"
            << "        </Instance>\n";
    }
    xml << "    </Definition>\n"
        << "</screens>\n";
    return xml.str();
}

} // namespace

int main(int argc, char** argv)
{
    SampleGen::DescriptionTool<LabelMovie> tool;
    tool.name = "kavell_samplelabels";
    tool.parse = Parse;
    tool.make = [](const LabelMovie& movie, std::string& bytes, std::string&) {
        bytes = Encode(movie);
        return true;
    };
    return SampleGen::RunDescriptionTool(tool, argc, argv);
}
