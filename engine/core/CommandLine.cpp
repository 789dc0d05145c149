/*
 * Keeps the process arguments and turns them into a list of switches on first use.
 * SetProcessArguments stores the raw text and drops any earlier result; Get then parses once and
 * hands out the cached list, which Has searches. The three pieces of shared state are
 * function-local statics, so they exist from their first use. Before any arguments are set, the
 * list is empty.
 */
#include "engine/core/CommandLine.h"

#include "engine/core/TextConvert.h"

namespace KavellEngine {

std::vector<std::string>& CommandLine::RawArguments()
{
    static std::vector<std::string> raw;
    return raw;
}

StringList& CommandLine::Parsed()
{
    static StringList parsed;
    return parsed;
}

bool& CommandLine::IsParsed()
{
    static bool parsed = false;
    return parsed;
}

void CommandLine::SetProcessArguments(int argc, const char* const* argv)
{
    std::vector<std::string>& raw = RawArguments();
    raw.clear();
    for (int i = 0; i < argc; ++i) {
        // A null entry becomes an empty string, since a std::string must not be built from null.
        raw.emplace_back(argv[i] ? argv[i] : "");
    }
    Parsed().clear();
    IsParsed() = false;
}

const StringList& CommandLine::Get()
{
    if (!IsParsed()) {
        Parse(RawArguments(), Parsed());
        IsParsed() = true;
    }
    return Parsed();
}

// Compares whole arguments without regard to case, and the option is given with its dash. The
// program's path, the first entry, is searched too.
bool CommandLine::Has(std::u16string_view option)
{
    for (const String& argument : Get()) {
        if (EqualsNoCase(argument.View(), option)) {
            return true;
        }
    }
    return false;
}

bool CommandLine::WantsHelp()
{
    return Has(u"-h") || Has(u"--help");
}

std::string CommandLine::Usage(const std::string& program)
{
    return "Usage: " + program + " [switches]\n"
           "  -windowed, -window  start in a window\n"
           "  -fullscreen         start full screen\n"
           "  -nosplash           start without the splash screens\n"
           "  -splash             show the splash screens (they show unless -nosplash is given)\n"
           "  -lua ...            the rest of the line is left out of the switches\n"
           "  //                  ends the switches: what follows is ignored\n"
           "  -h, --help          print this and end\n"
           "Switches match whatever their case. Shift held at start means a window, Ctrl+Shift full\n"
           "screen; Alt+Enter switches between the two while the game runs.\n";
}

// Appends to the list without clearing it and returns how many entries were added, the program's
// path included.
int CommandLine::Parse(const std::vector<std::string>& raw, StringList& out)
{
    if (raw.empty()) {
        return 0;
    }
    // The program's own path is taken whole: a folder named with "//" or "-lua" in it must not
    // cut the switches off.
    out.push_back(Utf8ToWide(raw.front()));
    int added = 1;
    for (size_t index = 1; index < raw.size(); ++index) {
        const std::string& argument = raw[index];
        // Only a whole "-lua" argument starts the script text; "-luaX" or a path holding
        // "-lua" is an ordinary argument.
        if (argument == "-lua") {
            break;
        }
        std::string text = argument;
        // The marker counts anywhere in an argument: "-window//x" leaves "-window" and ends the
        // parsing, while "//x" adds nothing and ends it.
        const size_t comment = text.find("//");
        if (comment != std::string::npos) {
            text.resize(comment);
        }
        // Each end loses its quote on its own, because the cut above may have removed the closing
        // one: a quoted "abc//def" still comes out as abc.
        if (!text.empty() && text.front() == '"') {
            text.erase(0, 1);
        }
        if (!text.empty() && text.back() == '"') {
            text.pop_back();
        }
        // An argument that was empty from the start is kept as an empty entry; only one that
        // begins with the marker is left out.
        if (comment == std::string::npos || comment > 0) {
            out.push_back(Utf8ToWide(text));
            ++added;
        }
        if (comment != std::string::npos) {
            break;
        }
    }
    return added;
}

} // namespace KavellEngine
