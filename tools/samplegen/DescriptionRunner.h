#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tools/samplegen/GeneratorFiles.h"

namespace SampleGen {

// What a generator run was asked for on its command line.
struct DescriptionRun {
    std::string description;
    std::filesystem::path output;
    // The folder of DejaVuSans.ttf and DejaVuSans-Bold.ttf, for generators that draw text.
    std::string fonts;
};

// A generator that reads one description and writes a file for each record of it. A record names
// its file (`file`, relative to the output folder) and the description's line that starts it
// (`line`), so that every message says where the description went wrong.
template <typename Record>
struct DescriptionTool {
    const char* name = "";
    // The fonts folder used unless "--fonts FOLDER" is given; empty for a tool that draws no text
    // and takes no such option.
    std::string fonts;
    std::function<bool(const std::string& text, std::vector<Record>& records, std::string& error)> parse;
    // Run once the whole description has been read, before anything is written; may be empty.
    std::function<bool(const DescriptionRun& run, std::string& error)> prepare;
    // The bytes of a record's file.
    std::function<bool(const Record& record, std::string& bytes, std::string& error)> make;
};

inline int FailTool(const char* tool, const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", tool, message.c_str());
    return 1;
}

// The tool's whole run: "[--fonts FOLDER] DESCRIPTION OUTPUT_FOLDER"; 0 when every file was
// written, else 1 with a message on stderr.
template <typename Record>
int RunDescriptionTool(const DescriptionTool<Record>& tool, int argc, char** argv)
{
    DescriptionRun run;
    run.fonts = tool.fonts;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!tool.fonts.empty() && arg == "--fonts" && i + 1 < argc) {
            run.fonts = argv[++i];
        } else {
            paths.push_back(arg);
        }
    }
    if (paths.size() != 2) {
        return FailTool(tool.name, std::string("usage: ") + tool.name + (tool.fonts.empty() ? "" : " [--fonts FOLDER]") +
                                       " DESCRIPTION OUTPUT_FOLDER");
    }
    run.description = paths[0];
    run.output = paths[1];
    std::string text;
    if (!ReadWholeFile(run.description, text)) {
        return FailTool(tool.name, "cannot read " + run.description);
    }
    std::vector<Record> records;
    std::string error;
    if (!tool.parse(text, records, error)) {
        return FailTool(tool.name, run.description + ":" + error);
    }
    if (tool.prepare && !tool.prepare(run, error)) {
        return FailTool(tool.name, error);
    }
    for (const Record& record : records) {
        const std::string where = run.description + ":" + std::to_string(record.line) + ": ";
        std::string bytes;
        if (!tool.make(record, bytes, error)) {
            return FailTool(tool.name, where + error);
        }
        const std::filesystem::path file = run.output / record.file;
        std::error_code failure;
        std::filesystem::create_directories(file.parent_path(), failure);
        std::ofstream out(file, std::ios::binary);
        if (failure || bytes.empty() || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
            return FailTool(tool.name, where + "cannot write " + file.string());
        }
    }
    return 0;
}

} // namespace SampleGen
