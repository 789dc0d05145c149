/*
 * Fills a temporary folder, then checks path lookup and read-only file access against it. The
 * first test resolves paths whose letter case and separators differ from the names on disk, and
 * reads a file through a path resolved that way. The second opens one ten-byte file and probes
 * reads inside, at and past its end, then the cases that must not open.
 */
#include <gtest/gtest.h>

#include "platform/fs/FileSystem.h"
#include "tests/support/TempFolder.h"

using KavellTest::TempFolder;
namespace Fs = Platform::Fs;

TEST(FileSystem, ResolvePathMatchesEachComponentIgnoringCase)
{
    TempFolder temp;
    temp.Write("Data/Fonts/Main.TTF", "font");
    temp.Write("Data/exact.txt", "exact");
    temp.Write("Data/EXACT.txt", "upper");
    const std::string root = temp.Slash();

    struct Case { std::string asked; std::string expected; };
    const Case cases[] = {
        {"data\\fonts\\main.ttf", "Data/Fonts/Main.TTF"},
        {"DATA/FONTS/MAIN.ttf", "Data/Fonts/Main.TTF"},
        {"Data/Fonts/../Fonts/main.ttf", "Data/Fonts/../Fonts/Main.TTF"},
        // An exact name wins over other spellings; among inexact ones the first in byte order.
        {"Data/exact.txt", "Data/exact.txt"},
        {"Data/Exact.txt", "Data/EXACT.txt"},
        // From the first component that matches nothing, the rest stays as asked.
        {"data/missing/MAIN.ttf", "Data/missing/MAIN.ttf"},
        {"data/fonts/", "Data/Fonts/"},
    };
    for (const Case& c : cases) {
        // The root stands on both sides, so its own components must come back unchanged.
        EXPECT_EQ(Fs::ResolvePath(root + c.asked), root + c.expected) << c.asked;
    }
    EXPECT_EQ(Fs::ResolvePath(""), "");
    EXPECT_EQ(Fs::ReadWholeFile(Fs::ResolvePath(root + "DATA\\fonts\\main.ttf")), std::vector<uint8_t>({'f', 'o', 'n', 't'}));
}

TEST(FileSystem, ReadOnlyFileReadsAtOffsetsWithinTheFile)
{
    TempFolder temp;
    temp.Write("f.bin", "0123456789");
    const auto file = Fs::ReadOnlyFile::Open(temp.Slash() + "f.bin");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Size(), 10u);
    char buffer[4] = {};
    EXPECT_TRUE(file->ReadAt(6, buffer, 4));
    EXPECT_EQ(std::string(buffer, 4), "6789");
    // An empty read exactly at the end is still inside the file.
    EXPECT_TRUE(file->ReadAt(10, buffer, 0));
    // 7 + 4 = 11 passes the end by one byte: the read is refused, not shortened.
    EXPECT_FALSE(file->ReadAt(7, buffer, 4));
    // Offset plus size wraps round to 0 here, so a bounds check on that sum would accept it.
    EXPECT_FALSE(file->ReadAt(~uint64_t(0), buffer, 1));
    EXPECT_EQ(Fs::ReadOnlyFile::Open(temp.Slash() + "missing"), nullptr);
    EXPECT_EQ(Fs::ReadOnlyFile::Open(temp.Slash()), nullptr); // a folder
    EXPECT_FALSE(Fs::ReadWholeFile(temp.Slash()).has_value());
}
