/*
 * Feeds small Lua scripts to the preprocessor and compares the text that comes out and the last
 * message it left. The string tests go through Preprocess, which starts from a fresh preprocessor
 * each time, so no macro carries over between cases. The include tests first write files to a
 * temporary folder, then name them to ProcessFile relative to "input/script". A recurring rule is
 * that output lines stay level with source lines, so directives, comments and joined lines leave
 * blank lines behind.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/FSLooseFiles.h"
#include "engine/core/FileManager.h"
#include "engine/core/ScriptPreprocessor.h"
#include "engine/core/TextConvert.h"
#include "tests/support/TempFolder.h"

using namespace KavellEngine;
using KavellTest::TempFolder;

namespace {

// lastMessage stays empty when the run left no message. It is filled on success too, since notes
// such as a redefinition do not make the run fail.
struct Outcome {
    bool ok = false;
    std::string output;
    std::string lastMessage;
};

Outcome Preprocess(const std::string& text)
{
    ScriptPreprocessor preprocessor;
    Outcome outcome;
    outcome.ok = preprocessor.ProcessString(text, outcome.output);
    if (!preprocessor.GetMessages().empty()) {
        outcome.lastMessage = preprocessor.GetMessages().back().text;
    }
    return outcome;
}

// Script files under a temporary "input/script" read through a file manager.
class ScriptFiles {
public:
    // The root added here is "input", while scripts lie in its "script" subfolder. The tests never
    // pass the manager to the preprocessor; they just keep this object alive while files are read.
    ScriptFiles()
    {
        manager.AddSource(std::make_unique<FSLooseFiles>(Utf8ToWide(folder.Slash() + "input\\"), String(u"System")));
    }
    void Write(const std::string& name, const std::string& text) const { folder.Write("input/script/" + name, text); }

    // The folder is declared before the manager, so it is created first and destroyed last: the
    // path exists for as long as the manager's source may use it.
    TempFolder folder;
    FileManager manager;
};

} // namespace

TEST(ScriptPreprocessor, ExpandsAndKeepsEveryLine)
{
    struct Case {
        const char* source;
        const char* expected;
    };
    const Case cases[] = {
        {"a = 1\n#define N 10\nb = 2\nx = N\nc = 3\n", "a = 1\n\nb = 2\nx = 10\nc = 3\n"},
        {"#define F(a, b) a + b\ny = F(1, 2)\n", "\ny = 1 + 2\n"},
        // An argument list over two lines leaves one extra line feed after the expansion.
        {"#define F(a, b) a + b\ny = F(1,\n 2)\nz = __LINE__\n", "\ny = 1 + 2\n\nz = 4\n"},
        {"#define G(a, #rest) call(a, rest)\nG(1)\nG(1, 2, 3)\n", "\ncall(1 )\ncall(1, 2,3)\n"},
        {"x = 1\nx = 2\nprint(__LINE__)\n", "x = 1\nx = 2\nprint(3)\n"},
        {"print(__FILE__)", "print(\"[string]\")\n"},
        {"x = 1 -- note\ny = 2--[[a\nb\nc]]z = 3\n", "x = 1 \ny = 2\n\nz = 3\n"},
        {"x = 'a' ..\\\n'b'\ny = __LINE__\n", "x = 'a' ..'b'\n\ny = 3\n"},
        {"#define S(x) #x\ns = S(hello)\n", "\ns = \"hello\"\n"},
        {"#define J(a, b) a ## b\nJ(foo, bar) = 1\n", "\nfoobar = 1\n"},
        {"#define A B\n#define B 7\nv = A\n", "\n\nv = 7\n"},
        {"#ifdef X\na = 1\n#else\nb = 2\n#endif\n", "\n\n\nb = 2\n\n"},
        {"#define X\n#ifndef X\na = 1\n#endif\nc = 1\n", "\n\n\n\nc = 1\n"},
        {"#define N 1\n#undef N\nv = N\n", "\n\nv = N\n"},
        {"s = \"-- not a comment\" .. [[N]]\n#define N 2\n", "s = \"-- not a comment\" .. [[N]]\n\n"},
        {"for i = 1..2 do end\n", "for i = 1..2 do end\n"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Preprocess(c.source);
        EXPECT_TRUE(outcome.ok) << c.source << " -> " << outcome.lastMessage;
        EXPECT_EQ(outcome.output, c.expected) << c.source;
    }
}

TEST(ScriptPreprocessor, ReportsEachFailure)
{
    struct Case {
        const char* source;
        const char* message;
    };
    // Two limits are told apart here. "#define R R" never grows, so it ends at the nesting level.
    // The nine nested calls of the eight-copy F would give 8^9 = 134217728 copies of "1", so the
    // size bound ends that run. The F(1) case also shows that a fixed parameter list needs its
    // exact count, unlike a "#rest" macro.
    const Case cases[] = {
        {"#ifdef X\n#else\n#else\n#endif\n", "#else after #else."},
        {"#endif\n", "#endif without corresponding #if<...>."},
        {"#else\n", "#else without corresponding #if<...>."},
        {"#ifdef X\nx = 1\n", "Unexpected end of file, expected #endif."},
        {"#define\n", "Expected identifier."},
        {"#define N+1\n", "Expected '(' or ' '."},
        {"#define F(a b) a\n", "Expected ')'."},
        {"#define N --[[x]] 1\n", "Unexpected multiline comment."},
        {"#define F(a) a\nx = F\n", "Expected '('."},
        {"#define F(a) a\nx = F(1\n", "Unexpected end of line."},
        {"#define F(a) a\nx = F({1)\n", "Unexpected ')'."},
        {"#define F(a) a\nx = F(1})\n", "Unexpected '}'."},
        {"#define F(a, b) a\nx = F(1)\n", "Macro <F> used with wrong number of arguments."},
        {"#define R R\nx = R\n", "Maximum macro-inside-macro level."},
        // Macros that name themselves or their arguments many times grow the text eightfold a
        // pass: the run stops at its size bound, long before its last pass.
        {"#define R R R R R R R R R\nx = R\n", "Maximum expanded size."},
        {"#define F(v) v v v v v v v v\nx = F(F(F(F(F(F(F(F(F(1)))))))))\n", "Maximum expanded size."},
        {"#error \"stop here\"\n", "stop here"},
        {"x = \"open\n", "Unexpected symbols."},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Preprocess(c.source);
        EXPECT_FALSE(outcome.ok) << c.source;
        EXPECT_EQ(outcome.lastMessage, c.message) << c.source;
    }
}

TEST(ScriptPreprocessor, NotesWhatGoesOn)
{
    // A second #define replaces the first and leaves a note, so N gives 2. Both directives still
    // leave their blank lines.
    EXPECT_EQ(Preprocess("#define N 1\n#define N 2\nv = N\n").output, "\n\nv = 2\n");
    EXPECT_EQ(Preprocess("#define N 1\n#define N 2\n").lastMessage, "Macro 'N' redefinition.");
    const Outcome undefined = Preprocess("#undef Q\nv = 1\n");
    EXPECT_TRUE(undefined.ok);
    EXPECT_EQ(undefined.lastMessage, "Macro 'Q' not defined, #undef ignored.");
}

TEST(ScriptPreprocessor, IncludesDefineMacrosOnly)
{
    ScriptFiles files;
    // A comment beside the #define is accepted, because comments do not count as plain text in an
    // included file.
    files.Write("defs.lua", "-- shared numbers\n#define SPEED 4\n");
    files.Write("main.lua", "#include \"defs.lua\"\nv = SPEED\n");
    files.Write("bad.lua", "x = 1\n");
    files.Write("uses_bad.lua", "#include 'bad.lua'\n");
    files.Write("escape.lua", "#include \"../secret.lua\"\n");

    ScriptPreprocessor preprocessor;
    std::string output;
    ASSERT_TRUE(preprocessor.ProcessFile("main.lua", output));
    EXPECT_EQ(output, "\nv = 4\n");
    EXPECT_FALSE(preprocessor.ProcessFile("uses_bad.lua", output));
    EXPECT_EQ(preprocessor.GetMessages().back().text, "Plain text in includes.");
    // The message names the included file and the line within it, not uses_bad.lua, which holds
    // the #include.
    EXPECT_EQ(preprocessor.GetMessages().back().file, "bad.lua");
    EXPECT_EQ(preprocessor.GetMessages().back().line, 1);
    EXPECT_FALSE(preprocessor.ProcessFile("escape.lua", output));
    EXPECT_FALSE(preprocessor.ProcessFile("missing.lua", output));
    EXPECT_FALSE(preprocessor.ProcessFile("../input/script/main.lua", output));
}

TEST(ScriptPreprocessor, IncludesNestTenDeep)
{
    ScriptFiles files;
    for (int level = 1; level <= 11; ++level) {
        // Each file includes the next one, and inc11 includes nothing, which ends the chain. The
        // #define gives each file content that an include may hold.
        const std::string next = level < 11 ? "#include \"inc" + std::to_string(level + 1) + ".lua\"\n" : "";
        files.Write("inc" + std::to_string(level) + ".lua", next + "#define LEVEL" + std::to_string(level) + "\n");
    }
    files.Write("ten.lua", "#include \"inc2.lua\"\n");
    files.Write("eleven.lua", "#include \"inc1.lua\"\n");

    ScriptPreprocessor preprocessor;
    std::string output;
    // From ten.lua the chain is inc2 to inc11, ten includes deep, which is still accepted.
    // Starting at inc1 makes it eleven and fails.
    EXPECT_TRUE(preprocessor.ProcessFile("ten.lua", output));
    EXPECT_FALSE(preprocessor.ProcessFile("eleven.lua", output));
    EXPECT_EQ(preprocessor.GetMessages().back().text, "Maximum include level.");
}

TEST(ScriptPreprocessor, TheExpandedTextIsBoundedAndTheFailureReported)
{
    for (const char* name : {"macros.lua", "growing-macros.lua"}) {
        // Binary mode hands the fixture's bytes over unchanged, line endings included.
        std::ifstream in(std::string(KAVELL_TEST_FIXTURES) + "/scripts/" + name, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // A file that cannot be opened reads as empty text, so this stops the test before an empty
        // script is processed.
        ASSERT_FALSE(text.empty()) << name;
        ScriptPreprocessor preprocessor;
        std::string output;
        const bool grows = std::string(name) == "growing-macros.lua";
        EXPECT_EQ(preprocessor.ProcessString(text, output), !grows) << name;
        if (grows) {
            ASSERT_FALSE(preprocessor.GetMessages().empty());
            EXPECT_EQ(preprocessor.GetMessages().back().text, "Maximum expanded size.");
            EXPECT_EQ(preprocessor.GetMessages().back().line, 13);
        } else {
            // Expansion is purely textual: "4 * 2" stands in the output as written and is not
            // worked out.
            EXPECT_NE(output.find("speed = math.max(0, math.min(10, 4 * 2))"), std::string::npos) << output;
            EXPECT_NE(output.find("self.m_Credits = 10"), std::string::npos) << output;
        }
    }
}
