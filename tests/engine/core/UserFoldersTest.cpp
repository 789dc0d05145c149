/*
 * Checks how the per-user folders are chosen and created, and how the user name, module path and
 * version text are formed. The tests set environment variables, names and paths on a
 * ScopedTestSystem, so the results don't hang on the real user. The fixture gives each folder test
 * its own temporary root and a fixed application name, which ends the paths expected under HOME or
 * an XDG folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/AppInfo.h"
#include "engine/core/TextConvert.h"
#include "engine/core/UserFolders.h"
#include "platform/system/TestSystem.h"

using namespace KavellEngine;
namespace fs = std::filesystem;

namespace {

class UserFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's own name keeps the fixture's tests apart, and the removal below clears what
        // an interrupted run may have left.
        m_Root = fs::temp_directory_path() / ("kavell-folders-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_Root);
        fs::create_directories(m_Root);
        // The application name outlives a test, so the old one is kept for TearDown to put back.
        m_PreviousName = GetApplicationName();
        SetApplicationName(String(u"Petalwick"));
    }
    void TearDown() override
    {
        SetApplicationName(m_PreviousName);
        fs::remove_all(m_Root);
    }
    std::string Root() const { return m_Root.string(); }

    Platform::ScopedTestSystem m_System;
    fs::path m_Root;
    String m_PreviousName;
};

} // namespace

TEST_F(UserFoldersTest, XdgVariablesWin)
{
    m_System->environment["HOME"] = Root() + "/home";
    m_System->environment["XDG_DATA_HOME"] = Root() + "/data";
    m_System->environment["XDG_STATE_HOME"] = Root() + "/state";
    EXPECT_EQ(GetSavedGamesFolder(true).ToUtf8(), Root() + "/data/Kavell Games/Petalwick/");
    EXPECT_EQ(GetLocalDataFolder(true).ToUtf8(), Root() + "/state/Kavell Games/Petalwick/");
    EXPECT_TRUE(fs::is_directory(Root() + "/data/Kavell Games/Petalwick"));
}

TEST_F(UserFoldersTest, HomeFallbacksWhenXdgIsUnsetEmptyOrRelative)
{
    m_System->environment["HOME"] = Root();
    m_System->environment["XDG_DATA_HOME"] = "";
    m_System->environment["XDG_STATE_HOME"] = "relative/state";
    EXPECT_EQ(GetSavedGamesFolder(true).ToUtf8(), Root() + "/.local/share/Kavell Games/Petalwick/");
    EXPECT_EQ(GetLocalDataFolder(true).ToUtf8(), Root() + "/.local/state/Kavell Games/Petalwick/");
}

TEST_F(UserFoldersTest, WithoutCreateAMissingFolderIsEmpty)
{
    m_System->environment["HOME"] = Root();
    // HOME itself exists here; the result is empty because the application's folder below it
    // doesn't yet.
    EXPECT_EQ(GetSavedGamesFolder(false), String());
    ASSERT_FALSE(GetSavedGamesFolder(true).IsEmpty());
    EXPECT_EQ(GetSavedGamesFolder(false).ToUtf8(), Root() + "/.local/share/Kavell Games/Petalwick/");
}

TEST_F(UserFoldersTest, NoHomeFallsBackToTheWorkingFolder)
{
    const fs::path previous = fs::current_path();
    // The fallback paths are relative, so the test moves into its own root. The checks are
    // EXPECTs, not ASSERTs, so a failure still reaches the line that restores the working folder
    // before TearDown removes the root.
    fs::current_path(m_Root);
    EXPECT_EQ(GetSavedGamesFolder(true), u"./Saved Games/");
    EXPECT_EQ(GetLocalDataFolder(true), u"./Local Data/");
    EXPECT_TRUE(fs::is_directory(m_Root / "Saved Games"));
    fs::current_path(previous);
}

TEST_F(UserFoldersTest, CreateFoldersMakesEveryPartBeforeTheLastSeparator)
{
    // A backslash separates folders too, so this makes a, then b, then c; file.txt follows the
    // last separator and is left out.
    const String deep = Utf8ToWide(Root() + "/a\\b/c/file.txt");
    EXPECT_TRUE(CreateFolders(deep));
    EXPECT_TRUE(fs::is_directory(Root() + "/a/b/c"));
    EXPECT_FALSE(fs::exists(Root() + "/a/b/c/file.txt"));

    // Far beyond the old 259-character limit.
    std::string longPath = Root();
    // Forty parts, /folder0 to /folder39, add 10 * 8 + 30 * 9 = 350 characters to the root.
    for (int i = 0; i < 40; ++i) longPath += "/folder" + std::to_string(i);
    EXPECT_TRUE(CreateFolders(Utf8ToWide(longPath + "/")));
    EXPECT_TRUE(fs::is_directory(longPath));

    // A plain file can't serve as a parent folder, nor pass as an existing folder itself.
    std::ofstream(Root() + "/plain") << "x";
    EXPECT_FALSE(CreateFolders(Utf8ToWide(Root() + "/plain/sub/")));
    EXPECT_FALSE(EnsureFolder(Utf8ToWide(Root() + "/plain/"), false));
    EXPECT_TRUE(EnsureFolder(Utf8ToWide(Root() + "/a/"), false));
}

TEST(AppInfo, UserNameVersionAndModulePath)
{
    Platform::ScopedTestSystem system;
    system->loginName = "pat";
    system->displayName = "";
    EXPECT_EQ(GetUserDisplayName(), u"pat");
    system->displayName = "Pat Doe";
    EXPECT_EQ(GetUserDisplayName(), u"Pat Doe");
    // A path of 1024 characters gives an empty result, not a shortened one.
    system->executablePath = std::string(1024, 'x');
    EXPECT_EQ(GetModulePath(), String());
    system->executablePath = "/opt/game/petalwick";
    EXPECT_EQ(GetModulePath(), u"/opt/game/petalwick");

    EXPECT_TRUE(GetFileVersion().read);
    // The last two numbers merge as 7 * 10000 + 5536 = 75536 before the wrap; the second is padded
    // to two digits, the merged one to five.
    EXPECT_EQ(FormatVersionText({true, 1, 2, 7, 5536}), u"1.02.10000"); // 75536 mod 65536
    EXPECT_EQ(FormatVersionText({true, 3, 0, 0, 42}), u"3.00.00042");
    EXPECT_EQ(GetVersionText(), FormatVersionText(GetFileVersion()));
}
