/*
 * Runs the profile manager against real files in a temporary folder, with fake display and volume
 * services that record what it asks of them. Opening a manager loads the store, picks the current
 * profile and applies its screen mode and volumes. Creating, selecting or deleting a profile can
 * write the store, so tests compare its bytes or its deciphered text before and after. The fixture
 * exists both enciphered and as plain text, and the two must stay equal in content, because a test
 * turns one into the other.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "engine/core/AppInfo.h"
#include "engine/core/Logger.h"
#include "engine/core/ProfileMgr.h"
#include "engine/core/SaveStore.h"
#include "engine/core/SerialMembers.h"
#include "engine/core/TextConvert.h"
#include "platform/system/TestSystem.h"
#include "tests/support/TempFolder.h"

using namespace KavellEngine;
using KavellTest::TempFolder;
namespace fs = std::filesystem;

namespace ProfileProbe {

// A game record kept in profiles and among the shared records.
class ProfileProbeInfo : public SerialXMLClass {
    KAVELL_DECLARE_INSTANCE_CLASS(ProfileProbeInfo)

    bool Write(XmlNode& element) override
    {
        // Read must use the same member names as these calls, or a value is lost between saving
        // and loading. The unsigned writer takes the name before the value, unlike the others.
        WriteIntMember(m_Level, u"m_Level", &element);
        WriteUIntMember(u"m_Credits", m_Credits, &element);
        WriteFloatMember(m_Ratio, u"m_Ratio", &element);
        WriteBoolVectorMember(m_Flags, u"m_Flags", &element);
        return true;
    }
    bool Read(const XmlNode& element) override
    {
        ReadIntMember(m_Level, u"m_Level", element.FindChild(u"m_Level"));
        ReadUIntMember(m_Credits, u"m_Credits", element.FindChild(u"m_Credits"));
        ReadFloatMember(m_Ratio, u"m_Ratio", element.FindChild(u"m_Ratio"));
        // The flags are read from the whole element, while the single values above are each read
        // from their own child.
        ReadBoolVectorMember(m_Flags, u"m_Flags", &element);
        return true;
    }

    int32_t m_Level = 1;
    uint32_t m_Credits = 0;
    float m_Ratio = 0.0f;
    std::vector<bool> m_Flags;
};

// Ties the class to the name used for it in stored documents, so that loading can produce a
// ProfileProbeInfo from its record.
KAVELL_IMPLEMENT_INSTANCE_CLASS(ProfileProbeInfo, KavellEngine::RObject, u"ProfileProbeInfo", nullptr)

} // namespace ProfileProbe

using ProfileProbe::ProfileProbeInfo;

namespace {

const std::string kFixtures = std::string(KAVELL_TEST_FIXTURES) + "/profiles/";
const String kStore(u"kvr3.save");
// The name contains a letter outside ASCII and an ampersand, so it exercises both the text
// encoding and the XML escaping.
const char16_t* const kZoe = u"Zo\u00eb & Co";

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string instead of an error, which is why a test
    // checks that the fixture is not empty before relying on it.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Utf16Le(const std::string& utf8)
{
    // The bytes start with the little-endian byte order mark, and each unit follows low byte
    // first, so U+00EB becomes EB 00.
    std::string bytes = "\xFF\xFE";
    const String wide = Utf8ToWide(utf8);
    for (char16_t unit : wide.View()) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    // Reports a search text that is missing. Without this, a changed fixture would leave the text
    // unaltered and the test would no longer check the case it describes. Only the first
    // occurrence is replaced.
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

class FakeDisplay : public IDisplayModeControl {
public:
    bool IsFullscreen() const override { return fullscreen; }
    void SetFullscreen(bool value) override
    {
        fullscreen = value;
        // Recorded separately from the current state, so that a test sees how often the mode was
        // set. Assigning fullscreen directly leaves no entry and stands for a change made outside
        // the manager.
        switches.push_back(value);
    }

    bool fullscreen = false;
    std::vector<bool> switches;
};

class FakeVolumes : public ISoundClassVolumes {
public:
    // A later call for the same class overwrites the earlier one, so the map shows the volumes now
    // in force, not the calls.
    void SetClassVolume(const String& className, float volume) override { volumes[className.ToUtf8()] = volume; }

    std::map<std::string, float> volumes;
};

class ProfileMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The home and data folders are moved into the temporary folder, so that no test touches
        // the profiles of the person running it.
        m_System->environment["HOME"] = temp.Path().string() + "/home";
        m_System->environment["XDG_DATA_HOME"] = temp.Path().string() + "/data";
        m_System->environment["XDG_STATE_HOME"] = temp.Path().string() + "/state";
        m_System->displayName = "Pat Player";
        // The application name is shared by the whole process and forms part of the save path, so
        // the earlier name is kept for TearDown to put back.
        m_PreviousName = GetApplicationName();
        SetApplicationName(String(u"Petalwick"));
    }
    void TearDown() override { SetApplicationName(m_PreviousName); }

    fs::path SavedGames() const { return temp.Path() / "data/Kavell Games/Petalwick"; }
    // Gives the raw bytes, with no deciphering. A missing file reads as an empty string, so
    // absence is tested with fs::exists instead.
    std::string StoreBytes(const char* name = "kvr3.save") const { return ReadAll(SavedGames() / name); }
    void PutStore(const std::string& bytes) const { temp.Write("data/Kavell Games/Petalwick/kvr3.save", bytes); }
    // The fixture's text, as a plain store of that text.
    void PutPlainStore(const std::string& text) const { PutStore(Utf16Le(text)); }
    std::unique_ptr<IProfileMgr> Open(bool createDefault = false)
    {
        // 29 is the store version the manager accepts; the fixtures carry the same number.
        return std::make_unique<IProfileMgr>(kStore, createDefault, 29, &display, &volumes);
    }
    // The stored document as text, enciphered or not.
    std::string StoredText()
    {
        // Reads through the save store, which deciphers when needed, so the text can be compared
        // no matter how the file was written.
        const std::unique_ptr<XmlNode> root = store.LoadXml(kStore, SaveFolder::SavedGames);
        // A store that cannot be read yields an empty text, and a comparison with the expected
        // document then fails visibly.
        if (!root) {
            return std::string();
        }
        String text;
        root->ToString(text);
        return text.ToUtf8();
    }
    std::vector<std::string> Names(const IProfileMgr& manager) const
    {
        std::vector<std::string> names;
        for (const IProfile* profile : manager.GetProfiles()) {
            names.push_back(profile->GetName().ToUtf8());
        }
        return names;
    }

    // Members are destroyed in reverse order, so the folder outlasts everything below that works
    // inside it.
    TempFolder temp;
    Platform::ScopedTestSystem m_System;
    String m_PreviousName;
    SaveStore store{String(u"Kavell Test Title")};
    FakeDisplay display;
    FakeVolumes volumes;
    // The same document in both forms: as plain UTF-8 text and as the enciphered file a save is
    // expected to produce.
    const std::string fixtureText = ReadAll(kFixtures + "two-profiles.xml");
    const std::string fixtureStore = ReadAll(kFixtures + "two-profiles.save");
};

} // namespace

TEST_F(ProfileMgrTest, EncipheredStoreLoadsEverythingAndIsWrittenAgainByteForByte)
{
    ASSERT_FALSE(fixtureStore.empty());
    PutStore(fixtureStore);
    const std::unique_ptr<IProfileMgr> manager = Open();
    EXPECT_EQ(IProfileMgr::Get(), manager.get());
    EXPECT_EQ(manager->GetFileName(), u"kvr3.save");

    EXPECT_EQ(Names(*manager), (std::vector<std::string>{"Ann", "Zo\xC3\xAB & Co"}));
    ASSERT_NE(manager->GetCurrentProfile(), nullptr);
    EXPECT_EQ(manager->GetCurrentProfile()->GetName(), kZoe);
    // One entry only: the mode is set for the current profile, not for each profile that is
    // loaded.
    EXPECT_EQ(display.switches, std::vector<bool>{true}); // the current profile prefers full screen
    EXPECT_EQ(volumes.volumes, (std::map<std::string, float>{{"Ambient", 0.75f}, {"Effects", 0.333333f}, {"Music", 0.0f}}));

    const IProfile& ann = *manager->GetProfiles()[0];
    EXPECT_EQ(ann.m_AmbientVolume, 0.25);
    EXPECT_FALSE(ann.m_PrefersFullscreen);
    ASSERT_EQ(ann.m_ProfileInfos.size(), 2u);
    const auto* info = dynamic_cast<const ProfileProbeInfo*>(ann.m_ProfileInfos[0].get());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_Level, 3);
    // This value is above the signed 32-bit range, so passing it through a signed integer on the
    // way would show here.
    EXPECT_EQ(info->m_Credits, 4294967290u);
    EXPECT_EQ(info->m_Flags, (std::vector<bool>{true, false}));
    // A record that yields no object keeps its place in the list as a null pointer, so code that
    // walks the list has to expect one. The byte comparison at the end shows that saving keeps its
    // place as well.
    EXPECT_EQ(ann.m_ProfileInfos[1], nullptr);
    ASSERT_EQ(manager->GetGlobalInfos().size(), 1u);
    EXPECT_NE(dynamic_cast<const ProfileProbeInfo*>(manager->GetGlobalInfos()[0].get()), nullptr);

    ASSERT_TRUE(manager->Save());
    // Equal bytes mean that neither loading nor saving loses, reorders or reformats anything, and
    // that enciphering the same text gives the same result each time.
    EXPECT_EQ(StoreBytes(), fixtureStore);
}

TEST_F(ProfileMgrTest, PlainStoreLoadsAndIsSavedEnciphered)
{
    PutPlainStore(fixtureText);
    const std::unique_ptr<IProfileMgr> manager = Open();
    EXPECT_EQ(manager->GetProfiles().size(), 2u);
    // The plain form is accepted for reading, but saving does not keep it: the file is enciphered
    // afterwards.
    ASSERT_TRUE(manager->Save());
    EXPECT_EQ(StoredText(), fixtureText);
    EXPECT_EQ(StoreBytes(), fixtureStore);
}

TEST_F(ProfileMgrTest, StoreOfAnotherVersionGivesTheDefaultProfileNamedAfterTheUser)
{
    // A different number, a version without a value and no version at all are treated alike: the
    // stored profiles are not used.
    for (const char* version : {"<version type=\"uint\" value=\"28\"/>", "<version type=\"uint\"/>", ""}) {
        PutPlainStore(Replaced(fixtureText, "<version type=\"uint\" value=\"29\"/>", version));
        display.fullscreen = true;
        const std::unique_ptr<IProfileMgr> manager = Open();
        EXPECT_EQ(Names(*manager), std::vector<std::string>{"Pat Player"}) << version;
        ASSERT_NE(manager->GetCurrentProfile(), nullptr);
        EXPECT_TRUE(manager->GetCurrentProfile()->m_PrefersFullscreen); // the engine's mode
        // The shared records are dropped with the profiles; nothing from a store of another
        // version is carried over.
        EXPECT_TRUE(manager->GetGlobalInfos().empty());
        EXPECT_EQ(volumes.volumes["Music"], 0.5f);
        EXPECT_EQ(StoredText().find("Pat Player"), std::string::npos); // not written by loading
        // The outdated file stays on disk until this explicit save. The next round then puts its
        // own store in place of the result.
        ASSERT_TRUE(manager->Save());
        EXPECT_EQ(StoredText().find("Ann"), std::string::npos); // the old store is replaced
        EXPECT_NE(StoredText().find("<version type=\"uint\" value=\"29\"/>"), std::string::npos);
    }
}

TEST_F(ProfileMgrTest, CurrentProfileFallsBackToTheFirstThenToANewOne)
{
    PutPlainStore(Replaced(fixtureText, "<currentProfile type=\"String\" value=\"Zo\xC3\xAB &amp; Co\"/>",
                           "<currentProfile type=\"String\" value=\"zo\xC3\xAB &amp; co\"/>"));
    // The temporary manager lives until the end of this statement, so the name can still be
    // compared. Only the case of the z and the c differs, which is enough for the stored name to
    // match nobody.
    EXPECT_EQ(Open()->GetCurrentProfile()->GetName(), u"Ann"); // names compare exactly

    const size_t begin = fixtureText.find("<m_Profiles>");
    const size_t end = fixtureText.find("</m_Profiles>") + std::string("</m_Profiles>").size();
    // Cuts out the whole profile list, tags included, and puts an empty element in its place. The
    // version is still right, so the shared records below survive, unlike in the test before.
    PutPlainStore(fixtureText.substr(0, begin) + "<m_Profiles/>" + fixtureText.substr(end));
    const std::unique_ptr<IProfileMgr> manager = Open();
    EXPECT_EQ(Names(*manager), std::vector<std::string>{"Pat Player"});
    EXPECT_EQ(manager->GetGlobalInfos().size(), 1u);
}

TEST_F(ProfileMgrTest, WithoutAStoreTheManagerStartsEmptyUnlessAskedForADefault)
{
    {
        const std::unique_ptr<IProfileMgr> manager = Open();
        EXPECT_TRUE(manager->GetProfiles().empty());
        EXPECT_EQ(manager->GetCurrentProfile(), nullptr);
        // With no current profile there is nothing to save: the call reports false and creates no
        // file.
        EXPECT_FALSE(manager->Save());
        EXPECT_FALSE(fs::exists(SavedGames() / "kvr3.save"));
        EXPECT_TRUE(volumes.volumes.empty());
    }
    const std::unique_ptr<IProfileMgr> manager = Open(true);
    EXPECT_EQ(Names(*manager), std::vector<std::string>{"Pat Player"});
    // A default profile has its three volumes applied at once, although it exists only in memory
    // until something saves it.
    EXPECT_EQ(volumes.volumes.size(), 3u);
    EXPECT_FALSE(fs::exists(SavedGames() / "kvr3.save"));
}

TEST_F(ProfileMgrTest, CreatingAProfileSavesTheOldOneFirst)
{
    PutStore(fixtureStore);
    const std::unique_ptr<IProfileMgr> manager = Open();
    display.fullscreen = false; // the player left full screen since
    // The profile being left is saved first, with its screen preference taken from the display as
    // it is now. The stored preference therefore goes from 1 to 0, while the new name is not yet
    // in the file.
    manager->CreateProfile(u"Cy");

    const std::string saved = StoredText();
    EXPECT_EQ(saved.find("Cy"), std::string::npos);
    EXPECT_EQ(saved, Replaced(fixtureText,
                              "<m_Name type=\"String\" value=\"Zo\xC3\xAB &amp; Co\"/>\n"
                              "            <m_PrefersFullscreen type=\"bool\" value=\"1\"/>",
                              "<m_Name type=\"String\" value=\"Zo\xC3\xAB &amp; Co\"/>\n"
                              "            <m_PrefersFullscreen type=\"bool\" value=\"0\"/>"));

    ASSERT_NE(manager->GetCurrentProfile(), nullptr);
    EXPECT_EQ(manager->GetCurrentProfile()->GetName(), u"Cy");
    // The new profile takes its screen mode from the display too, which is windowed by now.
    EXPECT_FALSE(manager->GetCurrentProfile()->m_PrefersFullscreen);
    EXPECT_TRUE(manager->GetCurrentProfile()->m_ProfileInfos.empty());
    EXPECT_EQ(volumes.volumes, (std::map<std::string, float>{{"Ambient", 0.5f}, {"Effects", 0.5f}, {"Music", 0.5f}}));
    EXPECT_EQ(Names(*manager), (std::vector<std::string>{"Ann", "Zo\xC3\xAB & Co", "Cy"}));

    // The new profile reaches the disk only with this save, and reopening then finds it as the
    // current one.
    ASSERT_TRUE(manager->Save());
    const std::unique_ptr<IProfileMgr> reopened = Open();
    EXPECT_EQ(Names(*reopened), (std::vector<std::string>{"Ann", "Zo\xC3\xAB & Co", "Cy"}));
    EXPECT_EQ(reopened->GetCurrentProfile()->GetName(), u"Cy");
}

TEST_F(ProfileMgrTest, SelectingSavesTheProfileLeftAndAppliesTheChosenOne)
{
    PutStore(fixtureStore);
    const std::unique_ptr<IProfileMgr> manager = Open();
    ASSERT_EQ(display.switches, std::vector<bool>{true});
    manager->GetCurrentProfile()->m_MusicVolume = 0.125; // a change only a save would store

    // An unknown name is turned down before anything is saved. If the save came first, the changed
    // music volume would be in the file.
    manager->SelectProfile(u"Nobody");
    EXPECT_EQ(manager->GetCurrentProfile()->GetName(), kZoe);
    EXPECT_EQ(StoreBytes(), fixtureStore); // nothing saved

    // The order matters here: the old profile is saved while it is still current, and only then is
    // the chosen one made current and its settings applied. The file therefore still names the old
    // profile as the current one after this call.
    manager->SelectProfile(u"Ann");
    EXPECT_EQ(manager->GetCurrentProfile()->GetName(), u"Ann");
    EXPECT_EQ(display.switches, (std::vector<bool>{true, false}));
    EXPECT_EQ(volumes.volumes, (std::map<std::string, float>{{"Ambient", 0.25f}, {"Effects", 1.0f}, {"Music", 0.5f}}));
    // Saved while the profile left was still current.
    EXPECT_EQ(StoredText(), Replaced(fixtureText, "<m_MusicVolume type=\"double\" value=\"0.000000\"/>",
                                     "<m_MusicVolume type=\"double\" value=\"0.125000\"/>"));

    // Only this second save records the choice; without it the next start would return to the
    // profile that was left.
    ASSERT_TRUE(manager->Save());
    EXPECT_NE(StoredText().find("<currentProfile type=\"String\" value=\"Ann\"/>"), std::string::npos);
}

TEST_F(ProfileMgrTest, TheCurrentProfileCannotBeDeletedAndNamesActOnTheFirstMatch)
{
    PutStore(fixtureStore);
    const std::unique_ptr<IProfileMgr> manager = Open();
    manager->GetCurrentProfile()->m_MusicVolume = 0.125; // a change only a save would store

    // Deleting the current profile is refused without a save, so the changed volume stays out of
    // the file.
    manager->DeleteProfile(kZoe);
    EXPECT_EQ(manager->GetProfiles().size(), 2u);
    EXPECT_EQ(StoreBytes(), fixtureStore); // nothing saved
    manager->DeleteProfile(u"Nobody");
    EXPECT_EQ(StoreBytes(), fixtureStore);

    manager->CreateProfile(u"Ann"); // a second "Ann", now current
    // The list is now Ann, Zoë, Ann. The search runs from the front, so the older Ann becomes
    // current and the new one cannot be reached by name.
    manager->SelectProfile(u"Ann");
    EXPECT_EQ(manager->GetCurrentProfile(), manager->GetProfiles()[0]);
    EXPECT_EQ(manager->GetCurrentProfile()->m_AmbientVolume, 0.25);
    // The first match decides even when a later profile of that name could be deleted: since that
    // match is current, the call does nothing.
    manager->DeleteProfile(u"Ann"); // the first is current: nothing happens
    EXPECT_EQ(manager->GetProfiles().size(), 3u);

    manager->SelectProfile(kZoe);
    manager->DeleteProfile(u"Ann");
    ASSERT_EQ(manager->GetProfiles().size(), 2u);
    EXPECT_EQ(manager->GetProfiles()[1]->GetName(), u"Ann");
    // The ambient volume tells the two apart: 0.25 belonged to the Ann from the fixture, and 0.5
    // is the value a new profile starts with.
    EXPECT_EQ(manager->GetProfiles()[1]->m_AmbientVolume, 0.5); // the one created later is left
    // Save is not called after the deletion, so finding Ann gone from the front here means that
    // DeleteProfile wrote the store itself.
    const std::unique_ptr<IProfileMgr> reopened = Open();
    EXPECT_EQ(Names(*reopened), (std::vector<std::string>{"Zo\xC3\xAB & Co", "Ann"}));
}

TEST_F(ProfileMgrTest, UnreadableStoreIsKeptAsideAndTheGameStartsEmpty)
{
    std::string damaged = fixtureStore;
    // A single changed bit is enough for the store to fail its check.
    damaged[100] = static_cast<char>(damaged[100] ^ 0x01);
    PutStore(damaged);
    {
        const std::unique_ptr<IProfileMgr> manager = Open();
        EXPECT_TRUE(manager->GetProfiles().empty());
        EXPECT_EQ(manager->GetCurrentProfile(), nullptr);
        // The damaged file is moved, not copied: its bytes are unchanged under the new name, and
        // the old name is free for the next save.
        EXPECT_EQ(StoreBytes("kvr3.save.bad"), damaged);
        EXPECT_FALSE(fs::exists(SavedGames() / "kvr3.save"));

        manager->CreateProfile(u"Dee");
        // This first save replaces no file, so it leaves no previous good store. The second bad
        // store below thus has nothing to fall back on and leads to the default profile.
        ASSERT_TRUE(manager->Save());
        EXPECT_EQ(Names(*Open()), std::vector<std::string>{"Dee"});
    }

    // A second bad store does not replace the first one kept.
    PutStore("not a store");
    const std::unique_ptr<IProfileMgr> manager = Open(true);
    EXPECT_EQ(Names(*manager), std::vector<std::string>{"Pat Player"});
    EXPECT_EQ(StoreBytes("kvr3.save.bad"), damaged);
    // The name ending in bad is taken, so the next one gets a number and the evidence of the first
    // failure is not overwritten.
    EXPECT_EQ(StoreBytes("kvr3.save.bad2"), "not a store");
}

// A store that fails its check (a flipped byte, a document nested past the parser's bound, a cut
// file) is kept aside as before, and the game reads the previous good store instead of losing
// every profile. Each save keeps the store it replaces.
TEST_F(ProfileMgrTest, AStoreThatFailsItsCheckFallsBackToThePreviousGoodOne)
{
    // A hundred thousand opening tags and no closing ones. A parser that recursed without a bound
    // could run out of stack on it.
    std::string nested;
    for (int i = 0; i < 100000; ++i) {
        nested += "<Root>";
    }
    const struct {
        const char* what;
        std::function<std::string(const std::string&)> damage;
    } cases[] = {
        {"a flipped byte", [](std::string bytes) { bytes[100] = static_cast<char>(bytes[100] ^ 0x01); return bytes; }},
        {"nested too deep", [&](const std::string&) { return Utf16Le(nested); }},
        {"cut short", [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs an empty folder: a bad file left by the case before would make this
        // one's copy go to another name.
        fs::remove_all(SavedGames());
        PutStore(fixtureStore);
        {
            const std::unique_ptr<IProfileMgr> manager = Open();
            // The first save already moves the fixture's bytes to the previous store. The content
            // has not changed, so the new store is equal to it.
            ASSERT_TRUE(manager->Save());
            EXPECT_EQ(StoreBytes("kvr3.save.previous"), fixtureStore);
            // The profiles are written once more without Dee, and the save below adds her. The
            // store it replaces is therefore the two-profile state, which becomes the previous
            // one.
            manager->CreateProfile(u"Dee"); // saves the two profiles first
            ASSERT_TRUE(manager->Save());
        }
        const std::string good = StoreBytes();
        EXPECT_EQ(Names(*Open()), (std::vector<std::string>{"Ann", "Zo\xC3\xAB & Co", "Dee"}));
        EXPECT_EQ(StoreBytes("kvr3.save.previous"), fixtureStore); // the state before Dee

        const std::string damaged = c.damage(good);
        PutStore(damaged);
        // Created just before the load, so that its last line comes from that load and not from an
        // earlier manager.
        Logger logger;
        const std::unique_ptr<IProfileMgr> manager = Open();
        // Dee is missing because the fallback is one save old: only what that last save added is
        // lost.
        EXPECT_EQ(Names(*manager), (std::vector<std::string>{"Ann", "Zo\xC3\xAB & Co"}));
        EXPECT_NE(logger.GetLastLine().ToUtf8().find("kvr3.save fails its check; its previous good state kvr3.save.previous is read"),
                  std::string::npos)
            << logger.GetLastLine().ToUtf8();
        EXPECT_EQ(StoreBytes("kvr3.save.bad"), damaged);

        // The next save writes the store again and keeps both copies as they are.
        ASSERT_TRUE(manager->Save());
        EXPECT_EQ(Names(*Open()), (std::vector<std::string>{"Ann", "Zo\xC3\xAB & Co"}));
        EXPECT_EQ(StoreBytes("kvr3.save.bad"), damaged);
        // The damaged file was moved away, so this save had no store to keep. Had it stored the
        // damaged bytes as the previous state, the last good copy would be gone.
        EXPECT_EQ(StoreBytes("kvr3.save.previous"), fixtureStore);
    }
}

TEST_F(ProfileMgrTest, SaveReportsAFailedWrite)
{
    PutStore(fixtureStore);
    const std::unique_ptr<IProfileMgr> manager = Open();
    // A folder now holds the name of the temporary file that a save writes first, so the write
    // fails before the real store is touched.
    fs::create_directories(SavedGames() / "kvr3.save.sxs"); // the temporary file cannot be made
    Logger logger;
    EXPECT_FALSE(manager->Save());
    // The old store is still whole after the failure, because it is replaced only once the new one
    // has been written.
    EXPECT_EQ(StoreBytes(), fixtureStore);
    EXPECT_NE(logger.GetLastLine().ToUtf8().find("kvr3.save could not be written"), std::string::npos)
        << logger.GetLastLine().ToUtf8();
    XmlNode ignored;
    EXPECT_FALSE(manager->Write(ignored));
}

TEST_F(ProfileMgrTest, ProfilesWithoutEngineServicesStayWindowed)
{
    // The display and the volumes are left out, so there is no screen mode to ask for or to set,
    // and the default profile starts windowed.
    const IProfileMgr manager(kStore, true, 29);
    ASSERT_NE(manager.GetCurrentProfile(), nullptr);
    EXPECT_FALSE(manager.GetCurrentProfile()->m_PrefersFullscreen);
}
