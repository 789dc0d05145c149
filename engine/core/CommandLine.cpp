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

bool CommandLine::Has(std::u16string_view option)
{
    for (const String& argument : Get()) {
        if (EqualsNoCase(argument.View(), option)) {
            return true;
        }
    }
    return false;
}

int CommandLine::Parse(const std::vector<std::string>& raw, StringList& out)
{
    int added = 0;
    for (const std::string& argument : raw) {
        // Only a whole "-lua" argument starts the script text; "-luaX" or a path holding
        // "-lua" is an ordinary argument.
        if (argument == "-lua") {
            break;
        }
        std::string text = argument;
        const size_t comment = text.find("//");
        if (comment != std::string::npos) {
            text.resize(comment);
        }
        if (!text.empty() && text.front() == '"') {
            text.erase(0, 1);
        }
        if (!text.empty() && text.back() == '"') {
            text.pop_back();
        }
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
