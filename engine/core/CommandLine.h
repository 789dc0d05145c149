#pragma once

#include <string>
#include <vector>

#include "engine/core/StringUtil.h"

namespace KavellEngine {

// The program's arguments as the engine reads its switches ("-windowed", "-fullscreen",
// "-nosplash", ...). The first entry is the program itself.
class CommandLine {
public:
    // The arguments as the process received them (UTF-8), given once by the entry point.
    static void SetProcessArguments(int argc, const char* const* argv);

    // The list, parsed on first use and kept for the life of the program.
    static const StringList& Get();
    static bool Has(std::u16string_view option);

    // "-h" or "--help": the program is to list its switches (Usage) and end.
    static bool WantsHelp();
    // The switches the engine knows and the keys held at start, for the program named.
    static std::string Usage(const std::string& program);

    // Builds the list from the raw arguments: the program's path first, as it stands; after it,
    // from the first argument that is "-lua" on, everything is dropped; an argument beginning
    // with "//" ends the line, and one holding "//" keeps only what stands before it and ends
    // the line; one leading and one trailing double quote are removed from each argument.
    // Returns how many arguments were added.
    static int Parse(const std::vector<std::string>& raw, StringList& out);

private:
    static std::vector<std::string>& RawArguments();
    static StringList& Parsed();
    static bool& IsParsed();
};

} // namespace KavellEngine
