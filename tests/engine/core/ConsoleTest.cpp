/*
 * Drives the console with a host, a command handler, an overlay page and a canvas that record
 * their calls, then compares the records. A line given to Execute ends at a registered handler, at
 * the host as a script when it starts with a slash, or in a built-in command or error message that
 * shows in the print buffer. The fixture remembers how far that buffer was read, so several tests
 * call Printed once just to discard earlier output such as the greeting.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Console.h"
#include "engine/core/ConsoleLineQueue.h"

using namespace KavellEngine;
using ::testing::ElementsAre;

namespace {

// The visibility and hit fields are answers a test sets beforehand; the counters and scripts are
// what the console asked for.
class RecordingHost : public IConsoleHost {
public:
    void RequestQuit() override { ++quits; }
    void RunScript(const String& text) override { scripts.push_back(text); }
    void RequestRedraw() override { ++redraws; }
    bool IsOverlayVisible(const WeakHandle&) const override { return overlayVisible; }
    bool HitOverlayArea(const WeakHandle&, int& kind, int& value) override
    {
        kind = hitKind;
        value = hitValue;
        // Kind 0 stands for a miss, though both outputs are written even then.
        return hitKind != 0;
    }

    bool overlayVisible = true;
    int hitKind = 0;
    int hitValue = 0;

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
        // The mark counts from the front of the buffer, so it is valid only while the buffer is
        // below its limit and has dropped nothing.
        auto lines = Utf8(console.GetPrintBuffer(), m_Seen);
        m_Seen = console.GetPrintBuffer().size();
        return lines;
    }
    void Run(const char16_t* line) { console.Execute(String(line)); }

    // Declared before the console, which receives its address: members are destroyed in reverse
    // order, so the host outlives the console.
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
    // Registers, yet is absent from the listing below, which shows plain names and those one
    // namespace deep. The listing is sorted, so log.disableall precedes log.enable although it was
    // registered later.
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
    // The leading space stops this from being a script line: the slash counts only as the very
    // first character, so the text is looked up as a function name.
    Run(u" /print(1)");
    EXPECT_THAT(Printed(), ElementsAre("Couldn't find namespace for function nosuch.func",
                                       "Function \"log.nosuch\" wasn't found",
                                       "Invalid Param Count - Function \"log.enable\" uses 1 parameters",
                                       "Function \"/print(1)\" wasn't found"));
    EXPECT_TRUE(handler.calls.empty());
    EXPECT_TRUE(host.scripts.empty());
    // Four lines ran and only nosuch.func failed at the namespace, which leaves 3.
    EXPECT_EQ(host.redraws, 3); // every line whose namespace was found
}

TEST_F(ConsoleTest, ParametersTakeTheRestOfTheLine)
{
    ASSERT_TRUE(console.RegisterFunction(String(u"log.enable"), 1, &handler));
    ASSERT_TRUE(console.RegisterFunction(String(u"board.move"), 2, &handler));
    Run(u"log.enable lua xml");
    // With two parameters the first takes one word and the last takes all that is left, so the
    // handler gets 10 and "20 30". The extra spaces before each parameter are skipped.
    Run(u"board.move   10    20 30");
    ASSERT_EQ(handler.calls.size(), 2u);
    EXPECT_EQ(handler.calls[0], (StringList{String(u"log.enable"), String(u"lua xml")}));
    EXPECT_EQ(handler.calls[1], (StringList{String(u"board.move"), String(u"10"), String(u"20 30")}));

    Printed();
    // Spaces before the parameter go, but those inside it stay.
    Run(u"echo   hello   world");
    EXPECT_THAT(Printed(), ElementsAre("hello   world"));
}

TEST_F(ConsoleTest, ZeroParameterCommandGetsTheWholeLine)
{
    ASSERT_TRUE(console.RegisterFunction(String(u"log.disableall"), 0, &handler));
    // With no parameters to split off, the name is still found by its first word, but the handler
    // gets the whole line as its single argument.
    Run(u"log.disableall now please");
    ASSERT_EQ(handler.calls.size(), 1u);
    EXPECT_EQ(handler.calls[0], StringList{String(u"log.disableall now please")});

    // The built-in exit takes no parameters either, and trailing words keep it from quitting.
    Run(u"exit now");
    EXPECT_EQ(host.quits, 0);
    Run(u"exit");
    EXPECT_EQ(host.quits, 1);
}

TEST_F(ConsoleTest, ScriptLinesAndBlankLines)
{
    Printed();
    // The slash is removed before the host receives the script.
    Run(u"/print('hi there')");
    Run(u"   ");
    Run(u"");
    EXPECT_THAT(host.scripts, ElementsAre(String(u"print('hi there')")));
    EXPECT_TRUE(Printed().empty());
    // Neither a script line nor a blank one asks for a redraw.
    EXPECT_EQ(host.redraws, 0);
}

TEST_F(ConsoleTest, RegistrationRules)
{
    EXPECT_TRUE(console.RegisterFunction(String(u"lua.dofile"), 1, &handler));
    EXPECT_FALSE(console.RegisterFunction(String(u"lua.dofile"), 1, &handler));
    // An empty part between dots, after the last dot or as the whole name is refused, and so is a
    // null handler.
    EXPECT_FALSE(console.RegisterFunction(String(u"lua..x"), 1, &handler));
    EXPECT_FALSE(console.RegisterFunction(String(u"lua."), 1, &handler));
    EXPECT_FALSE(console.RegisterFunction(String(), 1, &handler));
    EXPECT_FALSE(console.RegisterFunction(String(u"lua.other"), 1, nullptr));
    // A negative count is accepted and behaves like 0: the handler below gets the whole line as
    // one argument.
    EXPECT_TRUE(console.RegisterFunction(String(u"neg"), -3, &handler));

    Run(u"neg extra words");
    ASSERT_EQ(handler.calls.size(), 1u);
    EXPECT_EQ(handler.calls[0][0], u"neg extra words");

    console.UnregisterFunction(String(u"lua.dofile"));
    Printed();
    Run(u"lua.dofile x.lua");
    // The namespace lua outlives its last function, so the message names the function and not the
    // namespace.
    EXPECT_THAT(Printed(), ElementsAre("Function \"lua.dofile\" wasn't found"));
    EXPECT_TRUE(console.RegisterFunction(String(u"lua.dofile"), 1, &handler));
}

TEST_F(ConsoleTest, PrintBufferKeepsTheNewestLines)
{
    // Together with the greeting this prints 51 lines more than the limit. The greeting and the
    // numbers 0 to 49 drop off the front, which leaves 50 as the oldest line.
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
    // Joining first guarantees that all 100 lines are queued before "echo last", so the order
    // checked below is fixed.
    producer.join();
    queue.Push(String(u"echo last"));
    queue.RunAll(console);
    const auto lines = Printed();
    ASSERT_EQ(lines.size(), 101u);
    EXPECT_EQ(lines[0], "line 0");
    EXPECT_EQ(lines[99], "line 99");
    EXPECT_EQ(lines[100], "last");
    // The first run emptied the queue, so a second one must print nothing.
    queue.RunAll(console);
    EXPECT_TRUE(Printed().empty());
}

namespace {

// Writes to a log owned by the test, which must outlive the page. Each entry carries the page's
// name, so pages sharing one log can be told apart.
class RecordingPage : public IConsoleOverlay {
public:
    RecordingPage(const char* name, std::vector<std::string>& log) : m_Name(name), m_Log(log) {}
    String GetName() const override { return String::FromAscii(m_Name); }
    void Draw(IOverlayCanvas&, const WeakHandle&, const OverlayRect&) override {}
    bool OnMouseDown(const WeakHandle&, int button, uint32_t, int) override
    {
        m_Log.push_back(m_Name + " click " + std::to_string(button));
        return true;
    }
    bool OnKeyDown(const WeakHandle&, uint16_t) override { return false; }
    void OnActivate(const WeakHandle&) override { m_Log.push_back(m_Name + " on"); }
    void OnDeactivate(const WeakHandle&) override { m_Log.push_back(m_Name + " off"); }

private:
    std::string m_Name;
    std::vector<std::string>& m_Log;
};

class RecordingCanvas : public IOverlayCanvas {
public:
    void Clear() override { calls.push_back("clear"); }
    void FillRect(int l, int t, int r, int b, uint32_t argb) override
    {
        calls.push_back("fill " + std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," +
                        std::to_string(b) + " " + std::to_string(argb));
    }
    void DrawText(int x, int y, int size, uint32_t, const String& text) override
    {
        // Position, size and text are recorded; the colour is left out, so no test can check it
        // here.
        calls.push_back(std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(size) + " " + text.ToUtf8());
    }
    // The log page draws only fields and texts.
    void OutlineRect(float, float, float, float, uint32_t) override { calls.push_back("outline"); }
    void FillTriangle(float, float, float, float, float, float, uint32_t) override { calls.push_back("triangle"); }
    void DrawTexture(float, float, float, float, uint32_t, const float*) override { calls.push_back("texture"); }
    void AddButton(float, float, float, float, int, int) override { calls.push_back("button"); }
    bool HitButton(float, float, int&, int&) const override { return false; }
    std::vector<std::string> calls;
};

} // namespace

TEST_F(ConsoleTest, OverlayStaysHiddenWithoutAnInstance)
{
    EXPECT_FALSE(console.IsOverlayShown());
    // The host reports a hit and a visible overlay, so only the missing instance can explain the
    // refusal.
    host.hitKind = 1;
    EXPECT_FALSE(console.OnOverlayMouseDown(0, 0, 0));
}

TEST_F(ConsoleTest, OverlayPagesSwitchByHitAreas)
{
    HandlePool pool;
    int overlayObject = 0;
    const WeakHandle overlay = pool.Allocate(&overlayObject, 0);
    console.SetOverlayInstance(overlay);
    ASSERT_TRUE(console.IsOverlayShown());

    std::vector<std::string> log;
    RecordingPage tree("tree", log);
    console.AddOverlayPage(&tree, overlay); // page 2; page 1 is the print buffer, without instance

    // Kind 1 selects the page whose number is in the value; kind 2 below steps through the pages,
    // forward for 1 and back for 0.
    host.hitKind = 1;
    host.hitValue = 2;
    EXPECT_TRUE(console.OnOverlayMouseDown(0, 0, 0));
    EXPECT_EQ(console.GetCurrentPage(), 2);
    // A click that hits no area goes to the current page, which logs it with its button.
    host.hitKind = 0;
    EXPECT_TRUE(console.OnOverlayMouseDown(1, 0, 0));
    host.hitKind = 2;
    host.hitValue = 1;
    EXPECT_TRUE(console.OnOverlayMouseDown(0, 0, 0)); // past the last page comes none
    EXPECT_EQ(console.GetCurrentPage(), 0);
    host.hitValue = 0;
    EXPECT_TRUE(console.OnOverlayMouseDown(0, 0, 0)); // back from none is the last
    EXPECT_EQ(console.GetCurrentPage(), 2);
    host.hitKind = 1;
    // No page has this number, so the selection falls to 0, which is no page.
    host.hitValue = 7;
    console.OnOverlayMouseDown(0, 0, 0);
    EXPECT_EQ(console.GetCurrentPage(), 0);
    // Each arrival and departure is reported once: selected, clicked, stepped past, stepped back
    // to, then left for the unknown page 7.
    EXPECT_THAT(log, ElementsAre("tree on", "tree click 1", "tree off", "tree on", "tree off"));

    // An instance alone is not enough; the host must also report it visible.
    host.overlayVisible = false;
    EXPECT_FALSE(console.IsOverlayShown());
}

TEST_F(ConsoleTest, LogPageDrawsTheNewestLinesUpwards)
{
    for (int i = 0; i < 30; ++i) console.Print(String::FromAscii("l" + std::to_string(i)));
    CConsoleOverlayPrintBuffer page(console);
    EXPECT_EQ(page.GetName(), u"Log");
    RecordingCanvas canvas;
    page.Draw(canvas, WeakHandle(), {0, 0, 400, 300});
    // One clear and one background fill come before the text lines.
    ASSERT_EQ(canvas.calls.size(), 2u + CConsoleOverlayPrintBuffer::kMaxLines);
    EXPECT_EQ(canvas.calls[0], "clear");
    // The canvas records colours in decimal, hence the conversion.
    EXPECT_EQ(canvas.calls[1], "fill 0,0,400,300 " + std::to_string(0x80000000u));
    EXPECT_EQ(canvas.calls[2], "0,279 10 l29");
    EXPECT_EQ(canvas.calls[3], "0,268 10 l28");
    // Each older line sits 11 higher. The 25th is 24 steps above the newest, at 279 - 264 = 15,
    // and shows l5 because 29 - 24 = 5.
    EXPECT_EQ(canvas.calls.back(), "0," + std::to_string(279 - 11 * 24) + " 10 l5");
}
