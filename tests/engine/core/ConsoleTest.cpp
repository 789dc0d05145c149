#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Console.h"
#include "engine/core/ConsoleLineQueue.h"

using namespace KavellEngine;
using ::testing::ElementsAre;

namespace {

class RecordingHost : public IConsoleHost {
public:
    void RequestQuit() override { ++quits; }
    void RunScript(const String& text) override { scripts.push_back(text); }
    void RequestRedraw() override { ++redraws; }

    int quits = 0;
    int redraws = 0;
    StringList scripts;
};

class RecordingHandler : public IConsoleHandler {
public:
    void OnCommand(const StringList& args) override { calls.push_back(args); }
    std::vector<StringList> calls;
};

std::vector<std::string> Utf8(const std::deque<String>& lines, size_t from = 0)
{
    std::vector<std::string> out;
    for (size_t i = from; i < lines.size(); ++i) out.push_back(lines[i].ToUtf8());
    return out;
}

class ConsoleTest : public ::testing::Test {
protected:
    // The lines printed since the last call.
    std::vector<std::string> Printed()
    {
        auto lines = Utf8(console.GetPrintBuffer(), m_Seen);
        m_Seen = console.GetPrintBuffer().size();
        return lines;
    }
    void Run(const char16_t* line) { console.Execute(String(line)); }

    RecordingHost host;
    Console console{&host};
    RecordingHandler handler;
    size_t m_Seen = 0;
};

} // namespace

TEST_F(ConsoleTest, GreetsAndListsFunctionsInOrder)
{
    EXPECT_THAT(Printed(), ElementsAre("Use \"?\" to print a list of registered functions"));
    ASSERT_TRUE(console.RegisterFunction(String(u"log.enable"), 1, &handler));
    ASSERT_TRUE(console.RegisterFunction(String(u"log.disableall"), 0, &handler));
    ASSERT_TRUE(console.RegisterFunction(String(u"audio.deep.nested"), 2, &handler));
    Run(u"?");
    EXPECT_THAT(Printed(), ElementsAre("Console functions:", "-----------------------------------",
                                       "? ( 0 arg(s) )", "echo ( 1 arg(s) )", "exit ( 0 arg(s) )",
                                       "log.disableall ( 0 arg(s) )", "log.enable ( 1 arg(s) )", ""));
}

TEST_F(ConsoleTest, LookupFailuresTranscript)
{
    Printed();
    ASSERT_TRUE(console.RegisterFunction(String(u"log.enable"), 1, &handler));
    Run(u"nosuch.func");
    Run(u"log.nosuch");
    Run(u"log.enable");
    Run(u" /print(1)");
    EXPECT_THAT(Printed(), ElementsAre("Couldn't find namespace for function nosuch.func",
                                       "Function \"log.nosuch\" wasn't found",
                                       "Invalid Param Count - Function \"log.enable\" uses 1 parameters",
                                       "Function \"/print(1)\" wasn't found"));
    EXPECT_TRUE(handler.calls.empty());
    EXPECT_TRUE(host.scripts.empty());
    EXPECT_EQ(host.redraws, 3); // every line whose namespace was found
}

TEST_F(ConsoleTest, ParametersTakeTheRestOfTheLine)
{
    ASSERT_TRUE(console.RegisterFunction(String(u"log.enable"), 1, &handler));
    ASSERT_TRUE(console.RegisterFunction(String(u"board.move"), 2, &handler));
    Run(u"log.enable lua xml");
    Run(u"board.move   10    20 30");
    ASSERT_EQ(handler.calls.size(), 2u);
    EXPECT_EQ(handler.calls[0], (StringList{String(u"log.enable"), String(u"lua xml")}));
    EXPECT_EQ(handler.calls[1], (StringList{String(u"board.move"), String(u"10"), String(u"20 30")}));

    Printed();
    Run(u"echo   hello   world");
    EXPECT_THAT(Printed(), ElementsAre("hello   world"));
}

TEST_F(ConsoleTest, ZeroParameterCommandGetsTheWholeLine)
{
    ASSERT_TRUE(console.RegisterFunction(String(u"log.disableall"), 0, &handler));
    Run(u"log.disableall now please");
    ASSERT_EQ(handler.calls.size(), 1u);
    EXPECT_EQ(handler.calls[0], StringList{String(u"log.disableall now please")});

    Run(u"exit now");
    EXPECT_EQ(host.quits, 0);
    Run(u"exit");
    EXPECT_EQ(host.quits, 1);
}

TEST_F(ConsoleTest, ScriptLinesAndBlankLines)
{
    Printed();
    Run(u"/print('hi there')");
    Run(u"   ");
    Run(u"");
    EXPECT_THAT(host.scripts, ElementsAre(String(u"print('hi there')")));
    EXPECT_TRUE(Printed().empty());
    EXPECT_EQ(host.redraws, 0);
}

TEST_F(ConsoleTest, RegistrationRules)
{
    EXPECT_TRUE(console.RegisterFunction(String(u"lua.dofile"), 1, &handler));
    EXPECT_FALSE(console.RegisterFunction(String(u"lua.dofile"), 1, &handler));
    EXPECT_FALSE(console.RegisterFunction(String(u"lua..x"), 1, &handler));
    EXPECT_FALSE(console.RegisterFunction(String(u"lua."), 1, &handler));
    EXPECT_FALSE(console.RegisterFunction(String(), 1, &handler));
    EXPECT_FALSE(console.RegisterFunction(String(u"lua.other"), 1, nullptr));
    EXPECT_TRUE(console.RegisterFunction(String(u"neg"), -3, &handler));

    Run(u"neg extra words");
    ASSERT_EQ(handler.calls.size(), 1u);
    EXPECT_EQ(handler.calls[0][0], u"neg extra words");

    console.UnregisterFunction(String(u"lua.dofile"));
    Printed();
    Run(u"lua.dofile x.lua");
    EXPECT_THAT(Printed(), ElementsAre("Function \"lua.dofile\" wasn't found"));
    EXPECT_TRUE(console.RegisterFunction(String(u"lua.dofile"), 1, &handler));
}

TEST_F(ConsoleTest, PrintBufferKeepsTheNewestLines)
{
    for (size_t i = 0; i < Console::kPrintBufferLimit + 50; ++i) {
        console.Print(String::FromAscii(std::to_string(i)));
    }
    const auto& buffer = console.GetPrintBuffer();
    ASSERT_EQ(buffer.size(), Console::kPrintBufferLimit);
    EXPECT_EQ(buffer.front(), String::FromAscii("50"));
    EXPECT_EQ(buffer.back(), String::FromAscii(std::to_string(Console::kPrintBufferLimit + 49)));
}

TEST_F(ConsoleTest, LinesQueuedFromOtherThreadsRunInOrderOnTheMainThread)
{
    ConsoleLineQueue queue;
    Printed();
    std::thread producer([&] {
        for (int i = 0; i < 100; ++i) queue.Push(String::FromAscii("echo line " + std::to_string(i)));
    });
    producer.join();
    queue.Push(String(u"echo last"));
    queue.RunAll(console);
    const auto lines = Printed();
    ASSERT_EQ(lines.size(), 101u);
    EXPECT_EQ(lines[0], "line 0");
    EXPECT_EQ(lines[99], "line 99");
    EXPECT_EQ(lines[100], "last");
    queue.RunAll(console);
    EXPECT_TRUE(Printed().empty());
}
