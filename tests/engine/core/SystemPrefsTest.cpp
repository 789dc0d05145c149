/*
 * Tests how four startup switches are read from XML, saved enciphered and combined with the
 * command line and held keys. Loading looks for the player's file first and turns to a defaults
 * document in the game data when there is none; an outdated or unreadable player's file each has
 * its own outcome. The fixture sends the test system's folders into a temporary one and sets the
 * application name, as both go into the file's path. A test adds its game data before it loads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/AppInfo.h"
#include "engine/core/CommandLine.h"
#include "engine/core/FSLooseFiles.h"
#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/SaveStore.h"
#include "engine/core/SystemPrefs.h"
#include "engine/core/TextConvert.h"
#include "engine/core/XmlCache.h"
#include "platform/system/TestSystem.h"
#include "tests/support/TempFolder.h"

using namespace KavellEngine;
using KavellTest::TempFolder;
namespace fs = std::filesystem;

namespace {

const std::string kSettingsFixtures = std::string(KAVELL_TEST_FIXTURES) + "/settings/";

// Binary mode keeps each byte as stored, which the byte-for-byte comparisons rely on. A file that
// cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Puts the flags in a tuple so that one expectation compares all four. The tuples below follow
// this order: full screen, audio, software device, automatic detection.
std::tuple<bool, bool, bool, bool> Bytes(const SystemPrefs& prefs)
{
    return {prefs.fullscreen, prefs.audioEnabled, prefs.softwareDevice, prefs.autoDetectSoftware};
}

const std::tuple<bool, bool, bool, bool> kDefaults{false, true, false, false};

class SystemPrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The preferences are looked for under XDG_STATE_HOME and the application name, so both
        // must be set before a test loads or saves. The name outlives the fixture, so the previous
        // one is kept and put back in TearDown.
        m_System->environment["HOME"] = temp.Path().string() + "/home";
        m_System->environment["XDG_DATA_HOME"] = temp.Path().string() + "/data";
        m_System->environment["XDG_STATE_HOME"] = temp.Path().string() + "/state";
        m_PreviousName = GetApplicationName();
        SetApplicationName(String(u"Petalwick"));
    }
    void TearDown() override { SetApplicationName(m_PreviousName); }

    // The game data: a folder of its own, or the fixtures with DefaultSystemPreferences.xml.
    void UseGameData(const std::string& folder)
    {
        ASSERT_TRUE(files.AddSource(std::make_unique<FSLooseFiles>(Utf8ToWide(folder), String(u"System"))));
    }
    // Has to agree with the state folder and application name set in SetUp, or the tests would
    // look at a file the engine never touches.
    fs::path PrefsFile() const { return temp.Path() / "state/Kavell Games/Petalwick/System.prefs"; }
    void PutPrefsFile(const std::string& bytes) const { temp.Write("state/Kavell Games/Petalwick/System.prefs", bytes); }

    // Declared first and so destroyed last, after the objects that work with files in this folder.
    TempFolder temp;
    Platform::ScopedTestSystem m_System;
    String m_PreviousName;
    FileManager files;
    XmlCache cache;
    SaveStore store{String(u"Kavell Test Title")};
};

bool Read(const char* xml, SystemPrefs& prefs)
{
    XmlNode root;
    // EXPECT, as the ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(root.Parse(xml, false)) << xml;
    return ReadSystemPrefs(root, prefs);
}

} // namespace

TEST(SystemPrefs, ReadNeedsVersionTwoAndThreeNonEmptyFlags)
{
    struct Case {
        const char* xml;
        bool accepted;
        std::tuple<bool, bool, bool, bool> bytes;
    };
    // The same flags each row starts with: a refused document must not change even one of them.
    const std::tuple<bool, bool, bool, bool> untouched{true, false, true, true};
    // The name of the root does not matter, and 7 counts as true. AutoDetectSoftware is optional:
    // missing or empty, it sets the flag to false although the row began with true. A wrong or
    // missing version, an empty flag or a missing one refuses the whole document.
    const Case cases[] = {
        {"<Any><Version>2</Version><Fullscreen>1</Fullscreen><AudioEnabled>0</AudioEnabled>"
         "<SoftwareDevice>7</SoftwareDevice></Any>", true, {true, false, true, false}},
        {"<S><Version>2</Version><Fullscreen>0</Fullscreen><AudioEnabled>1</AudioEnabled>"
         "<SoftwareDevice>0</SoftwareDevice><AutoDetectSoftware>1</AutoDetectSoftware></S>", true, {false, true, false, true}},
        {"<S><Version>2</Version><Fullscreen>0</Fullscreen><AudioEnabled>1</AudioEnabled>"
         "<SoftwareDevice>0</SoftwareDevice><AutoDetectSoftware/></S>", true, {false, true, false, false}},
        {"<S><Version>1</Version><Fullscreen>0</Fullscreen><AudioEnabled>1</AudioEnabled>"
         "<SoftwareDevice>0</SoftwareDevice></S>", false, untouched},
        {"<S><Fullscreen>0</Fullscreen><AudioEnabled>1</AudioEnabled><SoftwareDevice>0</SoftwareDevice></S>", false, untouched},
        {"<S><Version>2</Version><Fullscreen/><AudioEnabled>1</AudioEnabled><SoftwareDevice>0</SoftwareDevice></S>", false, untouched},
        {"<S><Version>2</Version><Fullscreen>0</Fullscreen><AudioEnabled>1</AudioEnabled></S>", false, untouched},
    };
    for (const Case& c : cases) {
        SystemPrefs prefs{true, false, true, true};
        EXPECT_EQ(Read(c.xml, prefs), c.accepted) << c.xml;
        EXPECT_EQ(Bytes(prefs), c.bytes) << c.xml;
    }
}

TEST(SystemPrefs, BuiltDocumentNeverHoldsAutoDetectSoftware)
{
    const std::unique_ptr<XmlNode> root = BuildSystemPrefs({true, false, true, true});
    String text;
    root->ToString(text);
    EXPECT_EQ(text.ToUtf8(), "<Settings>\n"
                             "    <Version>2</Version>\n"
                             "    <Fullscreen>1</Fullscreen>\n"
                             "    <AudioEnabled>0</AudioEnabled>\n"
                             "    <SoftwareDevice>1</SoftwareDevice>\n"
                             "</Settings>\n");
    SystemPrefs back;
    ASSERT_TRUE(ReadSystemPrefs(*root, back));
    // The last flag went in as true and comes back false, because the document has no element for
    // it.
    EXPECT_EQ(Bytes(back), std::make_tuple(true, false, true, false));
}

TEST_F(SystemPrefsTest, SavedPrefsAreEncipheredAndReadBack)
{
    UseGameData(kSettingsFixtures);
    ASSERT_TRUE(SaveSystemPrefs({true, false, true, true}));
    const std::string file = ReadAll(PrefsFile());
    ASSERT_GT(file.size(), 4u);
    EXPECT_NE(file.substr(0, 2), "\xFF\xFE"); // not the plain form

    SystemPrefs prefs;
    // Loading finds out by itself whether the file is enciphered or plain.
    LoadSystemPrefs(prefs);
    EXPECT_EQ(Bytes(prefs), std::make_tuple(true, false, true, false));

    // Saved again, the file is the same byte for byte.
    ASSERT_TRUE(SaveSystemPrefs(prefs));
    // This holds only while the enciphering uses nothing that changes from one save to the next.
    // The automatic detection flag differs between the two saves, but is not written.
    EXPECT_EQ(ReadAll(PrefsFile()), file);

    // A plain file written by hand is read too.
    PutPrefsFile("<Settings><Version>2</Version><Fullscreen>0</Fullscreen><AudioEnabled>0</AudioEnabled>"
                 "<SoftwareDevice>1</SoftwareDevice></Settings>");
    LoadSystemPrefs(prefs);
    EXPECT_EQ(Bytes(prefs), std::make_tuple(false, false, true, false));
}

TEST_F(SystemPrefsTest, DefaultsFileStandsInUntilTheFirstSave)
{
    UseGameData(kSettingsFixtures);
    SystemPrefs prefs;
    LoadSystemPrefs(prefs);
    // Automatic detection can be true here, as the defaults document may hold it.
    EXPECT_EQ(Bytes(prefs), std::make_tuple(true, false, false, true));
    // Loading alone does not create the player's file.
    EXPECT_FALSE(fs::exists(PrefsFile()));

    // From here on the player's file is found first. It has no automatic detection flag, so the
    // next load gives false for it.
    ASSERT_TRUE(SaveSystemPrefs(prefs));
    SystemPrefs after;
    LoadSystemPrefs(after);
    EXPECT_EQ(Bytes(after), std::make_tuple(true, false, false, false));
}

TEST_F(SystemPrefsTest, OldVersionIsDeletedAndTheDefaultsApplyWithoutTheDefaultsFile)
{
    UseGameData(kSettingsFixtures);
    PutPrefsFile(ReadAll(kSettingsFixtures + "System-v1.prefs"));
    // All four flags are the opposite of kDefaults, so a load that left even one alone would fail.
    SystemPrefs prefs{true, false, true, true};
    LoadSystemPrefs(prefs);
    EXPECT_EQ(Bytes(prefs), kDefaults); // DefaultSystemPreferences.xml would give full screen
    EXPECT_FALSE(fs::exists(PrefsFile()));
}

// A file nested deep enough to overflow the parser would fail the same way at every start: it is
// refused, kept aside for the player and the defaults apply; the next save writes a new file.
TEST_F(SystemPrefsTest, AFileThatCannotBeReadIsKeptAside)
{
    Logger logger;
    // This folder holds no defaults document, so once the bad file is set aside the load leaves
    // the flags as they were passed in.
    UseGameData(temp.Slash() + "empty-data/");
    std::string nested;
    for (int i = 0; i < 100000; ++i) {
        nested += "<Settings>";
    }
    // The second text opens with the byte order mark of the plain form, so it is taken as plain
    // text and then fails to parse as a document.
    for (const std::string& bytes : {nested, std::string("\xFF\xFEnot a document")}) {
        PutPrefsFile(bytes);
        SystemPrefs prefs{true, false, true, true};
        LoadSystemPrefs(prefs);
        EXPECT_EQ(Bytes(prefs), std::make_tuple(true, false, true, true));
        EXPECT_FALSE(fs::exists(PrefsFile()));
        // The search is for a part of the line, so a message naming System.prefs.bad2 matches as
        // well.
        EXPECT_NE(logger.GetLastLine().ToUtf8().find("System.prefs cannot be read; it is kept as System.prefs.bad"),
                  std::string::npos)
            << logger.GetLastLine().ToUtf8();
    }
    // The second file gets a number, so the first one kept is not overwritten.
    EXPECT_EQ(ReadAll(PrefsFile().string() + ".bad"), nested);
    EXPECT_EQ(ReadAll(PrefsFile().string() + ".bad2"), "\xFF\xFEnot a document");
    ASSERT_TRUE(SaveSystemPrefs({true, false, false, false}));
    SystemPrefs saved;
    LoadSystemPrefs(saved);
    EXPECT_EQ(Bytes(saved), std::make_tuple(true, false, false, false));
}

TEST_F(SystemPrefsTest, NoFilesLeaveThePreferencesAsTheyWere)
{
    UseGameData(temp.Slash() + "empty-data/");
    SystemPrefs prefs{true, false, true, true};
    LoadSystemPrefs(prefs);
    EXPECT_EQ(Bytes(prefs), std::make_tuple(true, false, true, true));

    // A broken defaults file gives the defaults.
    temp.Write("empty-data/DefaultSystemPreferences.xml", "<Settings><Version>3</Version></Settings>");
    // Version 3 is refused. A defaults file that is present but unusable resets the flags, whereas
    // with no file at all they stay as they were.
    SystemPrefs changed{true, false, true, true};
    LoadSystemPrefs(changed);
    EXPECT_EQ(Bytes(changed), kDefaults);
}

TEST(SystemPrefs, CommandLineAndKeysChooseTheStartupMode)
{
    struct Case {
        std::vector<const char*> args;
        bool preference;
        StartupKeys keys;
        bool fullscreen;
    };
    // The order is shift, then ctrl.
    const StartupKeys none{false, false};
    const StartupKeys shift{true, false};
    const StartupKeys ctrlShift{true, true};
    const StartupKeys ctrl{false, true};
    // A -windowed switch beats everything else, even a -fullscreen beside it. Next come the keys:
    // shift alone forces a window, even against -fullscreen, shift with ctrl forces full screen,
    // and ctrl alone changes nothing. Then -fullscreen counts, and last the preference. Switches
    // ignore case and surrounding quotes. The -fullscreen after // has no effect, nor has the
    // -windowed after -lua.
    const Case cases[] = {
        {{"game"}, false, none, false},
        {{"game"}, true, none, true},
        {{"game"}, true, shift, false},
        {{"game"}, false, ctrlShift, true},
        {{"game"}, true, ctrl, true},
        {{"game", "-windowed"}, true, ctrlShift, false},
        {{"game", "-Window"}, true, none, false},
        {{"game", "-FULLSCREEN"}, false, none, true},
        {{"game", "\"-fullscreen\""}, false, none, true},
        {{"game", "-fullscreen"}, false, shift, false},
        {{"game", "//", "-fullscreen"}, false, none, false},
        {{"game", "-fullscreen", "-lua", "-windowed"}, false, none, true},
        {{"game", "-fullscreen", "-windowed"}, false, none, false},
    };
    for (const Case& c : cases) {
        // Each row replaces the whole argument list, so no switch carries over from the row
        // before.
        CommandLine::SetProcessArguments(static_cast<int>(c.args.size()), c.args.data());
        EXPECT_EQ(ChooseStartupFullscreen(c.preference, c.keys), c.fullscreen)
            << c.args.back() << " preference " << c.preference << " shift " << c.keys.shift << " ctrl " << c.keys.ctrl;
    }
    // The arguments belong to the process, so they are cleared for the tests that run later.
    CommandLine::SetProcessArguments(0, nullptr);
}
