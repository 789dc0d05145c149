/*
 * Checks how raw arguments become the stored list, and the help and lookup queries that read it.
 * Parsing strips surrounding quotes and stops at // or at a whole -lua argument, but leaves the
 * first argument alone. SetProcessArguments replaces state shared by the process, so the tests
 * that query it set their own arguments first.
 */
#include <gtest/gtest.h>

#include "engine/core/CommandLine.h"

using namespace KavellEngine;

namespace {

std::vector<std::string> ParseToUtf8(std::vector<std::string> raw)
{
    StringList list;
    const int added = CommandLine::Parse(raw, list);
    // The list starts empty, so the count returned must equal its size.
    EXPECT_EQ(added, static_cast<int>(list.size()));
    std::vector<std::string> out;
    for (const String& item : list) out.push_back(item.ToUtf8());
    return out;
}

using Args = std::vector<std::string>;

} // namespace

TEST(CommandLine, ParseTable)
{
    EXPECT_EQ(ParseToUtf8({"/opt/game/petalwick", "-FULLSCREEN"}), (Args{"/opt/game/petalwick", "-FULLSCREEN"}));
    EXPECT_EQ(ParseToUtf8({"game", "\"-fullscreen\""}), (Args{"game", "-fullscreen"}));
    EXPECT_EQ(ParseToUtf8({"game", "//", "-fullscreen"}), (Args{"game"}));
    EXPECT_EQ(ParseToUtf8({"game", "-nosplash//rest", "-fullscreen"}), (Args{"game", "-nosplash"}));
    EXPECT_EQ(ParseToUtf8({"game", "-fullscreen", "-lua", "-windowed"}), (Args{"game", "-fullscreen"}));
    // Only a whole -lua argument ends the list; as a prefix or inside a path it is kept.
    EXPECT_EQ(ParseToUtf8({"game", "-luaish", "/data/-lua/x"}), (Args{"game", "-luaish", "/data/-lua/x"}));
    EXPECT_EQ(ParseToUtf8({}), Args{});
    // The program's path is no switch: what it holds cuts nothing off.
    EXPECT_EQ(ParseToUtf8({"/home/me//games/petalwick", "-fullscreen"}),
              (Args{"/home/me//games/petalwick", "-fullscreen"}));
    // The first entry counts as the program's path, even when it reads -lua.
    EXPECT_EQ(ParseToUtf8({"-lua", "-nosplash"}), (Args{"-lua", "-nosplash"}));
}

TEST(CommandLine, HelpListsEverySwitchTheEngineReads)
{
    const char* argv[] = {"petalwick", "--HELP"};
    CommandLine::SetProcessArguments(2, argv);
    EXPECT_TRUE(CommandLine::WantsHelp());
    const char* shortForm[] = {"petalwick", "-h"};
    CommandLine::SetProcessArguments(2, shortForm);
    EXPECT_TRUE(CommandLine::WantsHelp());
    // The same array with a count of 1: -h lies beyond it and must not be read.
    CommandLine::SetProcessArguments(1, shortForm);
    EXPECT_FALSE(CommandLine::WantsHelp());

    const std::string usage = CommandLine::Usage("petalwick");
    EXPECT_EQ(usage.rfind("Usage: petalwick ", 0), 0u);
    // The comma and the trailing spaces keep a longer switch from matching for a shorter one, as
    // -windowed would for -window.
    for (const char* option : {"-windowed,", "-window ", "-fullscreen", "-nosplash", "-splash ", "-lua", "//", "--help"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

TEST(CommandLine, HasMatchesWholeArgumentsIgnoringCase)
{
    const char* argv[] = {"petalwick", "-NoSplash", "\"-Windowed\"", "-lua", "-fullscreen"};
    CommandLine::SetProcessArguments(5, argv);
    EXPECT_TRUE(CommandLine::Has(u"-nosplash"));
    EXPECT_TRUE(CommandLine::Has(u"-windowed"));
    EXPECT_FALSE(CommandLine::Has(u"-window"));
    EXPECT_FALSE(CommandLine::Has(u"-fullscreen"));
    // The program name and two switches remain; -lua and what follows it are gone.
    EXPECT_EQ(CommandLine::Get().size(), 3u);
    CommandLine::SetProcessArguments(0, nullptr);
    EXPECT_FALSE(CommandLine::Has(u"-nosplash"));
}
