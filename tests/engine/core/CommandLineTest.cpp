#include <gtest/gtest.h>

#include "engine/core/CommandLine.h"

using namespace KavellEngine;

namespace {

std::vector<std::string> ParseToUtf8(std::vector<std::string> raw)
{
    StringList list;
    const int added = CommandLine::Parse(raw, list);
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
    EXPECT_EQ(ParseToUtf8({"game", "-luaish", "/data/-lua/x"}), (Args{"game", "-luaish", "/data/-lua/x"}));
    EXPECT_EQ(ParseToUtf8({}), Args{});
}

TEST(CommandLine, HasMatchesWholeArgumentsIgnoringCase)
{
    const char* argv[] = {"petalwick", "-NoSplash", "\"-Windowed\"", "-lua", "-fullscreen"};
    CommandLine::SetProcessArguments(5, argv);
    EXPECT_TRUE(CommandLine::Has(u"-nosplash"));
    EXPECT_TRUE(CommandLine::Has(u"-windowed"));
    EXPECT_FALSE(CommandLine::Has(u"-window"));
    EXPECT_FALSE(CommandLine::Has(u"-fullscreen"));
    EXPECT_EQ(CommandLine::Get().size(), 3u);
    CommandLine::SetProcessArguments(0, nullptr);
    EXPECT_FALSE(CommandLine::Has(u"-nosplash"));
}
