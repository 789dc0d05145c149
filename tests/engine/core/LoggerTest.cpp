/*
 * Follows a line of text through the logger: the channel mask and the text filter decide whether
 * it passes, a prefix and a line end are added, and the result goes to the outputs and is kept as
 * the last line. Tests read that last line to see what was written. Mask and filter are set
 * through console commands, so the registration of those commands is tested along with them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Console.h"
#include "engine/core/Logger.h"

using namespace KavellEngine;

namespace {

// The console needs a host, but none of these tests depends on what the host does, so each request
// is ignored or answered with false.
class NullHost : public IConsoleHost {
public:
    void RequestQuit() override {}
    void RunScript(const String&) override {}
    void RequestRedraw() override {}
    bool IsOverlayVisible(const WeakHandle&) const override { return false; }
    bool HitOverlayArea(const WeakHandle&, int&, int&) override { return false; }
};

class LoggerTest : public ::testing::Test {
protected:
    // Makes the log commands known to the console; without it the lines given to Run would reach
    // no logger.
    LoggerTest() { logger.RegisterConsoleFunctions(console); }

    // Writes a line and says whether it passed the mask and the filter.
    bool Passes(uint32_t channel)
    {
        // The counter makes each marker unique. A rejected line leaves the last line unchanged, so
        // a repeated text could be mistaken for one that passed.
        const String marker = String::FromAscii("line " + std::to_string(++m_Count));
        logger.WriteText(nullptr, channel, 0, marker.View());
        return logger.GetLastLine() == marker + u"\r\n";
    }
    void Run(const char16_t* line) { console.Execute(String(line)); }

    NullHost host;
    // Declared after the host, because it takes the host's address while it is being built.
    Console console{&host};
    Logger logger;
    int m_Count = 0;
};

} // namespace

TEST_F(LoggerTest, IsTheSingleton)
{
    EXPECT_EQ(Logger::Get(), &logger);
}

TEST_F(LoggerTest, PrefixForms)
{
    struct Case { const char* file; int line; const char* expected; };
    // Both slash styles are cut down to the file name. A line number of 0 is left out, and without
    // a file name a nonzero number stands alone before the colon.
    const Case cases[] = {
        {"src/a/b/script.lua", 12, "script.lua(12): hello\r\n"},
        {"src/a/b/script.lua", 0, "script.lua: hello\r\n"},
        {"C:\\game\\Board.cpp", 7, "Board.cpp(7): hello\r\n"},
        {"plain.cpp", 3, "plain.cpp(3): hello\r\n"},
        {nullptr, 9, "9: hello\r\n"},
        {nullptr, 0, "hello\r\n"},
    };
    for (const Case& c : cases) {
        logger.WriteText(c.file, kLogLua, c.line, u"hello");
        EXPECT_EQ(logger.GetLastLine().ToUtf8(), c.expected);
    }
    logger.Write("x.cpp", kLogGame, 2, u"%d items in %s", 3, u"bag");
    EXPECT_EQ(logger.GetLastLine(), u"x.cpp(2): 3 items in bag\r\n");
    // A text that already ends in a line feed is kept as it is: no second line end is added, and
    // the feed is not turned into a CR LF pair.
    logger.WriteText(nullptr, kLogGame, 0, u"ends with a feed\n");
    EXPECT_EQ(logger.GetLastLine(), u"ends with a feed\n");
}

TEST_F(LoggerTest, LongLinesAreCutToFitTheBuffer)
{
    // The prefix and the line end count towards the limit, so the text in between is what gets
    // cut, and the line still ends in CR LF.
    const std::u16string longText(5000, u'x');
    logger.WriteText("f.cpp", kLogLua, 1, longText);
    const String& line = logger.GetLastLine();
    EXPECT_EQ(line.Length(), Logger::kLineBuffer - 1);
    EXPECT_EQ(line.Right(2), u"\r\n");
    EXPECT_EQ(line.Left(9), u"f.cpp(1):");

    // 4093 characters and the two of the line end make 4095, the longest line that fits, so
    // nothing is cut.
    const std::u16string exact(4093, u'y');
    logger.WriteText(nullptr, kLogLua, 0, exact);
    EXPECT_EQ(logger.GetLastLine().Length(), 4095u);
}

TEST_F(LoggerTest, ChannelCommands)
{
    Run(u"log.disableall");
    EXPECT_FALSE(Passes(kLogGame));
    Run(u"log.enable lua");
    EXPECT_EQ(logger.GetChannelMask(), uint32_t(kLogLua));
    EXPECT_TRUE(Passes(kLogLua));
    EXPECT_FALSE(Passes(kLogXml));

    Run(u"log.disableall");
    // This name stands for a whole group of channels. The mask has five bits clear, 0x4047 in all,
    // and the five rejected channels below are those bits.
    Run(u"log.enable engine");
    EXPECT_EQ(logger.GetChannelMask(), 0xFFFFBFB8u);
    EXPECT_FALSE(Passes(kLogGame));
    EXPECT_FALSE(Passes(kLogError));
    EXPECT_FALSE(Passes(kLogWarning));
    EXPECT_FALSE(Passes(0x4));
    EXPECT_FALSE(Passes(0x40));
    EXPECT_TRUE(Passes(kLogXml));

    Run(u"log.disableall");
    Run(u"log.enable LuA");
    EXPECT_EQ(logger.GetChannelMask(), uint32_t(kLogLua));
    // An unknown name and an argument of two names both leave the mask as it was; the second is
    // not split into separate channels.
    Run(u"log.enable nosuch");
    Run(u"log.enable lua xml");
    EXPECT_EQ(logger.GetChannelMask(), uint32_t(kLogLua));
    Run(u"log.enable rendering");
    EXPECT_EQ(logger.GetChannelMask(), uint32_t(kLogLua | kLogRendering));
    Run(u"log.disable lua");
    EXPECT_EQ(logger.GetChannelMask(), uint32_t(kLogRendering));
    Run(u"log.enableall");
    EXPECT_EQ(logger.GetChannelMask(), 0xFFFFFFFFu);

    // The enable command accepted this name above, yet the lookup by name gives 0 for it, so a
    // result of 0 does not mean that the command refuses the name.
    EXPECT_EQ(Logger::ChannelFromName(String(u"rendering")), 0u);
    EXPECT_EQ(Logger::ChannelFromName(String(u"instances")), uint32_t(kLogInstances));
}

TEST_F(LoggerTest, TextFilterAppliesToTheWholeLine)
{
    // The filter looks at the finished line, so the file name in the prefix can satisfy it even
    // when the message itself does not contain the word.
    Run(u"log.filteron Board");
    logger.WriteText("Board.cpp", kLogGame, 4, u"found");
    EXPECT_EQ(logger.GetLastLine(), u"Board.cpp(4): found\r\n"); // matched in the prefix
    EXPECT_FALSE(Passes(kLogGame));
    Run(u"log.filteroff");
    EXPECT_TRUE(Passes(kLogGame));
}

TEST_F(LoggerTest, OutputsWriteUtf16FileAndColouredTerminal)
{
    const auto path = std::filesystem::temp_directory_path() / "kavell-logger-test.log";
    ASSERT_TRUE(logger.OpenFile(path.string()));
    std::FILE* terminal = std::tmpfile();
    ASSERT_NE(terminal, nullptr);
    logger.OpenConsole(terminal);

    logger.WriteText(nullptr, kLogError, 0, u"\u00E9rror");
    logger.WriteText(nullptr, kLogLua, 0, u"ok");
    // Closed before the file is read back, so that buffered text has reached the disk.
    logger.CloseFile();

    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Eleven UTF-16 units, low byte first and without a byte order mark, make 22 bytes. The length
    // is passed explicitly because a plain string literal would end at the first zero byte.
    EXPECT_EQ(bytes, std::string("\xE9\0r\0r\0o\0r\0\r\0\n\0o\0k\0\r\0\n\0", 22));

    // Moves back to the start, which C also requires between writing to a stream and reading from
    // it.
    std::rewind(terminal);
    char buffer[256] = {};
    const size_t read = std::fread(buffer, 1, sizeof buffer - 1, terminal);
    // The terminal gets UTF-8 instead. A colour code chosen by channel opens each line, and the
    // reset follows the line end.
    EXPECT_EQ(std::string(buffer, read),
              "\x1b[91m\xC3\xA9rror\r\n\x1b[0m\x1b[96mok\r\n\x1b[0m");
    std::fclose(terminal);
    std::filesystem::remove(path);
}
