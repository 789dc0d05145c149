/*
 * Checks the Lua script manager from outside: a test runs script text or files, then reads back
 * the globals they set and the last line logged. Eval combines both halves, assigning an
 * expression to a global through Run and fetching it as text through Global, so most expectations
 * compare plain strings. SetUp initializes the state before a test touches it. GoogleTest builds a
 * new fixture for each test, so globals and script files don't carry over from one to the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <lua.hpp>
#include <memory>
#include <string>

#include "engine/core/FSLooseFiles.h"
#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/TextConvert.h"
#include "engine/runtime/LuaMgr.h"
#include "platform/window/TestWindowSystem.h"
#include "tests/support/TempFolder.h"

using namespace KavellEngine;
using KavellTest::TempFolder;

namespace {

// A script state with a logger whose last line a test reads, and script files under a
// temporary "input/script" read through a file manager.
class LuaMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(lua.Initialize());
        // The manager isn't handed this file manager, yet DoFile and IncludeScript find their
        // scripts through the source added here.
        files.AddSource(std::make_unique<FSLooseFiles>(Utf8ToWide(folder.Slash() + "input\\"), String(u"System")));
    }

    bool Run(const std::string& text) { return lua.DoString(String::FromAscii(text)); }

    // A global as text ("nil" when unset).
    std::string Global(const char* name)
    {
        lua_State* state = lua.GetState();
        lua_getglobal(state, name);
        // luaL_tolstring converts a value of any type and pushes the text above the global, hence
        // the two slots popped below. The text belongs to Lua, so it is copied before the pop.
        const char* text = luaL_tolstring(state, -1, nullptr);
        std::string value = text ? text : "";
        lua_pop(state, 2);
        return value;
    }

    std::string Eval(const std::string& expression)
    {
        // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a
        // value. After a failed run, the text returned may be the result of an earlier Eval.
        EXPECT_TRUE(Run("result = " + expression)) << expression << "\n" << LastLine();
        return Global("result");
    }

    void WriteScript(const std::string& name, const std::string& text) const
    {
        folder.Write("input/script/" + name, text);
    }

    std::string LastLine() const { return logger.GetLastLine().ToUtf8(); }

    // Members are destroyed in reverse order, so the logger outlives the script state.
    Logger logger;
    LuaMgr lua;
    TempFolder folder;
    FileManager files;
};

// Runs a test in another working folder and comes back.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path& folder) : m_Previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    // Restores the folder even when a failed ASSERT leaves the test early.
    ~WorkingFolder() { std::filesystem::current_path(m_Previous); }

private:
    std::filesystem::path m_Previous;
};

} // namespace

TEST_F(LuaMgrTest, IsTheSingletonAndServesTheEngine)
{
    EXPECT_EQ(LuaMgr::Get(), &lua);
    EXPECT_EQ(lua.GetInstanceScripts(), &lua);
    EXPECT_EQ(Eval("tostring(kavell ~= nil)"), "true");
}

TEST_F(LuaMgrTest, OpensTheStandardLibrariesWithTheOlderNames)
{
    // The first three are Lua 5.1 globals that later versions moved or dropped.
    EXPECT_EQ(Eval("type(unpack) .. type(loadstring) .. type(module) .. type(coroutine.create)"),
              "functionfunctionfunctionfunction");
    EXPECT_EQ(Eval("type(io.open) .. type(os.time) .. type(string.format) .. type(math.floor) .. "
                   "type(table.insert) .. type(debug.traceback) .. type(package.loaded)"),
              "functionfunctionfunctionfunctionfunctionfunctiontable");
    EXPECT_EQ(Eval("package.path"), "?.lua;input/script/?.lua");
    EXPECT_EQ(Eval("tostring(IsRetail()) .. tostring(IsRelease()) .. tostring(IsDebug()) .. ClearIgnoreCounts()"),
              "truefalsefalse0");
}

TEST_F(LuaMgrTest, LoadsLuaModulesButNoNativeCodeFromTheWorkingFolder)
{
    folder.Write("plainmodule.lua", "return 42");
    folder.Write("nativemodule.so", "not a library");
    folder.Write("nativemodule.dll", "not a library");
    WorkingFolder inside(folder.Path());
    EXPECT_EQ(Eval("require('plainmodule')"), "42");
    EXPECT_EQ(Eval("package.cpath"), "");
    EXPECT_EQ(Eval("type(package.loadlib)"), "nil");
    // pcall returns false and then the message; select(2, ...) keeps the message for the search.
    EXPECT_EQ(Eval("select(2, pcall(require, 'nativemodule')):find('not found') ~= nil"), "true");
    EXPECT_EQ(Eval("tostring(package.searchpath('nativemodule', package.cpath))"), "nil");
}

TEST_F(LuaMgrTest, AScriptErrorIsReportedWithItsTracebackAndTheEngineGoesOn)
{
    // The faulty index sits inside a named function so that the traceback has a name to show.
    EXPECT_FALSE(Run("local function inner()\n local t = nil\n return t.x\nend\ninner()"));
    const std::string report = LastLine();
    EXPECT_NE(report.find("message: "), std::string::npos) << report;
    EXPECT_NE(report.find("attempt to index"), std::string::npos) << report;
    EXPECT_NE(report.find("reason : error while in lua pcall"), std::string::npos) << report;
    EXPECT_NE(report.find("----------------\nstack traceback:"), std::string::npos) << report;
    EXPECT_NE(report.find("inner"), std::string::npos) << report;

    EXPECT_TRUE(Run("after = 'still running'"));
    EXPECT_EQ(Global("after"), "still running");
}

TEST_F(LuaMgrTest, ASyntaxErrorFailsAndIsReported)
{
    EXPECT_FALSE(Run("x = = 1"));
    EXPECT_NE(LastLine().find("reason : LUA_ERRSYNTAX"), std::string::npos) << LastLine();
    EXPECT_EQ(Global("x"), "nil");
}

TEST_F(LuaMgrTest, RunsScriptFilesThroughThePreprocessor)
{
    WriteScript("settings.lua", "#define SPEED 3\n");
    // The include takes one line of the including file whatever it brings in, so __LINE__ on the
    // third line gives 3, and SPEED * 2 gives 6.
    WriteScript("game/start.lua", "#include \"settings.lua\"\nspeed = SPEED * 2\nline = __LINE__\nname = __FILE__\n");
    ASSERT_TRUE(lua.DoFile(String(u"game/start.lua"))) << LastLine();
    EXPECT_EQ(Global("speed"), "6");
    EXPECT_EQ(Global("line"), "3");
    EXPECT_EQ(Global("name"), "game/start.lua");

    WriteScript("counter.lua", "count = (count or 0) + 1\n");
    // Unlike require, IncludeScript runs the file on each call: count goes from nil to 1, then 2.
    // The missing file raises no Lua error, so the chunk still succeeds.
    EXPECT_TRUE(Run("IncludeScript('counter.lua') IncludeScript('counter.lua') IncludeScript('missing.lua')"));
    EXPECT_EQ(Global("count"), "2");
}

TEST_F(LuaMgrTest, AnErrorInAFileNamesTheFileAndLine)
{
    WriteScript("boom.lua", "x = 1\n\nerror('boom')\n");
    EXPECT_FALSE(lua.DoFile(String(u"boom.lua")));
    const std::string report = LastLine();
    // rfind with position 0 can match only at the start, so this checks a prefix.
    EXPECT_EQ(report.rfind("boom.lua(3): message: ", 0), 0u) << report;
    EXPECT_NE(report.find("boom.lua:3: boom"), std::string::npos) << report;
    // Statements before the error keep their effect.
    EXPECT_EQ(Global("x"), "1");
}

TEST_F(LuaMgrTest, ScriptPathsOutsideTheScriptFolderAreRefused)
{
    // This file exists inside the source, one level above the script folder, so the first path
    // fails for where it points and not because nothing is there.
    folder.Write("input/outside.lua", "escaped = true\n");
    for (const char16_t* path : {u"../outside.lua", u"/etc/passwd", u"C:\\outside.lua", u"a\\..\\..\\outside.lua", u""}) {
        EXPECT_FALSE(lua.DoFile(String(path))) << String(path).ToUtf8();
    }
    EXPECT_TRUE(Run("IncludeScript('../outside.lua')"));
    EXPECT_EQ(Global("escaped"), "nil");
}

TEST_F(LuaMgrTest, AFailedPreprocessingRunsNothing)
{
    // The assignment comes before the stray #endif, yet ran stays nil: the whole text is
    // preprocessed before any of it executes.
    WriteScript("broken.lua", "ran = true\n#endif\n");
    EXPECT_FALSE(lua.DoFile(String(u"broken.lua")));
    EXPECT_EQ(LastLine(), "broken.lua(2): #endif without corresponding #if<...>.\r\n");
    EXPECT_TRUE(Run("IncludeScript('broken.lua') afterwards = 1"));
    EXPECT_EQ(Global("ran"), "nil");
    EXPECT_EQ(Global("afterwards"), "1");
    // Text given to DoString goes through the preprocessor too.
    EXPECT_FALSE(Run("#else\nran = true"));
    EXPECT_EQ(Global("ran"), "nil");
}

TEST_F(LuaMgrTest, LogFunctionsWriteAtTheCallingLine)
{
    WriteScript("logs.lua", "x = 1\nlog('hello')\nlogwarn('careful')\n");
    ASSERT_TRUE(lua.DoFile(String(u"logs.lua")));
    EXPECT_EQ(LastLine(), "logs.lua(3): careful\r\n");

    // A number is not logged as text: the line keeps its file and position but has an empty
    // message.
    WriteScript("lognumber.lua", "log(5)\n");
    ASSERT_TRUE(lua.DoFile(String(u"lognumber.lua")));
    EXPECT_EQ(LastLine(), "lognumber.lua(1): \r\n");

    WriteScript("logerror.lua", "local function report()\n logerror('went wrong')\nend\nreport()\n");
    ASSERT_TRUE(lua.DoFile(String(u"logerror.lua")));
    const std::string report = LastLine();
    EXPECT_EQ(report.rfind("logerror.lua(4): message: went wrong\nreason : logerror()\n", 0), 0u) << report;
    EXPECT_NE(report.find("stack traceback:"), std::string::npos) << report;
}

TEST_F(LuaMgrTest, ConsoleCommandsRunFilesAndText)
{
    WriteScript("hello.lua", "hello = 'from file'\n");
    lua.OnCommand({String(u"lua.dofile"), String(u"hello.lua")});
    lua.OnCommand({String(u"lua.dostring"), String(u"text = 'from text'")});
    EXPECT_EQ(Global("hello"), "from file");
    EXPECT_EQ(Global("text"), "from text");
}

TEST_F(LuaMgrTest, DumpStackListsEverySlotTopFirst)
{
    lua_State* state = lua.GetState();
    lua_pushboolean(state, 1);
    lua_pushnumber(state, 2.5);
    lua_pushstring(state, "text");
    lua_newtable(state);
    // Slot 1 is the first value pushed, so the list runs from the table at 4 down to the boolean.
    // The exact match needs a stack that was empty beforehand.
    EXPECT_EQ(LuaMgr::DumpStack(state).ToUtf8(), "[04] (table)\n[03] 'text'\n[02] 2.5\n[01] true\n");
    lua_settop(state, 0);
}

TEST_F(LuaMgrTest, IsKeyDownAsksTheWindowSystem)
{
    Platform::ScopedTestWindowSystem windows;
    // Only 0x41 is held; another key and a negative code both read as not down.
    windows->keysDown = {0x41};
    EXPECT_EQ(Eval("tostring(IsKeyDown(0x41)) .. tostring(IsKeyDown(0x42)) .. tostring(IsKeyDown(-1))"),
              "truefalsefalse");
}
