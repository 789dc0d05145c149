// kavell_samplepuzzle: writes the tangram puzzle files of the sample data set from their
// description.
// Usage: kavell_samplepuzzle DESCRIPTION OUTPUT_FOLDER
//
// "puzzle FILE" starts a puzzle file (FILE relative to the output folder); "outline NAME" starts
// one of its records, and six lines "piece INDEX X Y TURNS [mirrored]" place pieces 0 to 5 of the
// outline in grid units of 10 pixels, turned in steps of 45 degrees. "#" starts a comment.
//
// A file is a little-endian record count and the records, 224 bytes each: the outline's name in
// 128 bytes (the game does not read them), then per piece x, y and turns as 32-bit integers,
// a mirrored byte and three zero bytes.
#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tools/samplegen/DescriptionRunner.h"
#include "tools/samplegen/GeneratorFiles.h"

namespace {

constexpr size_t kNameSize = 128;
constexpr size_t kPieceSize = 16;
constexpr int kPieceCount = 6;

struct Piece {
    int32_t x = 0;
    int32_t y = 0;
    int32_t turns = 0;
    bool mirrored = false;
    bool given = false;
};

struct Outline {
    std::string name;
    std::array<Piece, kPieceCount> pieces;
    int line = 0;
};

struct PuzzleFile {
    std::string file;
    std::vector<Outline> outlines;
    int line = 0;
};

bool ParseInt(const std::string& text, int32_t& out)
{
    std::istringstream in(text);
    long long value = 0;
    if (!(in >> value) || !in.eof() || value < INT32_MIN || value > INT32_MAX) {
        return false;
    }
    out = static_cast<int32_t>(value);
    return true;
}

bool IsComplete(const Outline& outline, std::string& error)
{
    for (int i = 0; i < kPieceCount; ++i) {
        if (!outline.pieces[static_cast<size_t>(i)].given) {
            error = std::to_string(outline.line) + ": outline '" + outline.name + "' does not place piece " + std::to_string(i);
            return false;
        }
    }
    return true;
}

bool Parse(const std::string& text, std::vector<PuzzleFile>& files, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (const size_t hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string word; words >> word;) {
            parts.push_back(word);
        }
        if (parts.empty()) {
            continue;
        }
        const std::string where = std::to_string(number) + ": ";
        if (parts[0] == "puzzle") {
            if (parts.size() != 2 || !SampleGen::IsContainedFileName(parts[1])) {
                error = where + "expected 'puzzle FILE', FILE a relative path inside the folder";
                return false;
            }
            files.push_back({parts[1], {}, number});
        } else if (parts[0] == "outline") {
            if (files.empty() || parts.size() != 2 || parts[1].size() >= kNameSize) {
                error = where + "expected 'outline NAME' after a 'puzzle' line, NAME shorter than 128 characters";
                return false;
            }
            files.back().outlines.push_back({parts[1], {}, number});
        } else if (parts[0] == "piece") {
            int32_t index = 0;
            Piece piece;
            const bool mirrored = parts.size() == 6 && parts[5] == "mirrored";
            if (files.empty() || files.back().outlines.empty() || (parts.size() != 5 && !mirrored) ||
                !ParseInt(parts[1], index) || index < 0 || index >= kPieceCount || !ParseInt(parts[2], piece.x) ||
                !ParseInt(parts[3], piece.y) || !ParseInt(parts[4], piece.turns)) {
                error = where + "expected 'piece INDEX X Y TURNS [mirrored]' inside an outline, INDEX from 0 to 5";
                return false;
            }
            Piece& slot = files.back().outlines.back().pieces[static_cast<size_t>(index)];
            if (slot.given) {
                error = where + "piece " + std::to_string(index) + " is placed twice";
                return false;
            }
            piece.mirrored = mirrored;
            piece.given = true;
            slot = piece;
        } else {
            error = where + "unknown line '" + parts[0] + "'";
            return false;
        }
    }
    for (const PuzzleFile& file : files) {
        if (file.outlines.empty()) {
            error = std::to_string(file.line) + ": puzzle '" + file.file + "' has no outline";
            return false;
        }
        for (const Outline& outline : file.outlines) {
            if (!IsComplete(outline, error)) {
                return false;
            }
        }
    }
    return true;
}

void PutInt32(std::string& bytes, int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>(bits >> shift));
    }
}

std::string Encode(const PuzzleFile& file)
{
    std::string bytes;
    PutInt32(bytes, static_cast<int32_t>(file.outlines.size()));
    for (const Outline& outline : file.outlines) {
        std::string name = outline.name;
        name.resize(kNameSize, '\0');
        bytes += name;
        for (const Piece& piece : outline.pieces) {
            PutInt32(bytes, piece.x);
            PutInt32(bytes, piece.y);
            PutInt32(bytes, piece.turns);
            bytes.push_back(piece.mirrored ? 1 : 0);
            bytes.append(kPieceSize - 13, '\0');
        }
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    SampleGen::DescriptionTool<PuzzleFile> tool;
    tool.name = "kavell_samplepuzzle";
    tool.parse = Parse;
    tool.make = [](const PuzzleFile& file, std::string& bytes, std::string&) {
        bytes = Encode(file);
        return true;
    };
    return SampleGen::RunDescriptionTool(tool, argc, argv);
}
