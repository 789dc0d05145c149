/*
 * Checks a player's saved record: what it starts with, how it answers queries, what it refuses on
 * reading, and that it comes back from the profile store. The plain tests build records by hand
 * and pass them at most through an XmlNode. The fixture tests need a profile manager, because
 * GetCurrentProfileInfo finds the record through the current profile, and a level's clock takes
 * its relaxed setting from there too. Reopening the store ends the life of records obtained before
 * it.
 */
#include <gtest/gtest.h>

#include "engine/core/SerialMembers.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/ProfileInfo.h"
#include "tests/game/shell/ProfileStoreFixture.h"

using namespace KavellEngine;
using namespace Petalwick;

namespace {

class ProfileInfoTest : public PetalwickTest::ProfileStoreFixture {
protected:
    // A current profile holding a placeholder at index 0 and the given record at index 1.
    ProfileInfo& AddCurrentRecord()
    {
        // The new profile becomes the current one, so the next line can use it at once.
        manager->CreateProfile(u"Ann");
        IProfile* profile = manager->GetCurrentProfile();
        // The placeholder must go in first: the lookup takes the record from index 1, and without
        // it the ProfileInfo would land at index 0, the lookup would give null and the return
        // would dereference it.
        profile->m_ProfileInfos.push_back(std::make_unique<SerialXMLClass>());
        profile->m_ProfileInfos.push_back(std::make_unique<ProfileInfo>());
        return *GetCurrentProfileInfo();
    }
};

// Makes a level nobody has played on yet: the time left equals the initial time and the hints left
// equal the initial hints. A test that needs them to differ changes one afterwards.
std::unique_ptr<LevelInfo> Level(int32_t number, float time, int32_t hints, int32_t realTime)
{
    auto level = std::make_unique<LevelInfo>();
    level->m_Number = number;
    level->m_InitialTime = level->m_TimeLeft = time;
    level->m_InitialHints = level->m_Hints = hints;
    level->m_RealTime = realTime;
    return level;
}

} // namespace

TEST(ProfileInfo, ANewRecordHasTheStartingValuesFlagsAndTutorialKeys)
{
    ProfileInfo info;
    EXPECT_EQ(info.m_Credits, 100);
    EXPECT_EQ(info.m_BeginCredits, 100);
    EXPECT_EQ(info.m_CurrentLevelNumber, 0);
    EXPECT_FALSE(info.m_Relaxed);
    EXPECT_TRUE(info.m_TutorialBalloonsEnable);
    EXPECT_EQ(info.GetHoneymoonSceneName(), u"honey_moon_scene_1");
    // The whole map is compared, so a flag added to or dropped from the defaults fails here as
    // well as a changed value.
    EXPECT_EQ(info.m_TransmitedInfo, (std::map<String, bool>{{String(u"TI_IsKeyForBridesRoomTaken"), false},
                                                             {String(u"TI_IsNumberOfBridesRoomShown"), false},
                                                             {String(u"TI_IsWasInstructionToVisitBridesRoom"), true},
                                                             {String(u"TI_IsSNFDisabled"), false}}));
    EXPECT_EQ(info.m_Tutorial.size(), 51u);
    std::vector<std::string> shown;
    for (const auto& [key, value] : info.m_Tutorial) {
        if (value) {
            shown.push_back(key.ToUtf8());
        }
    }
    // Of the 51 keys just these four start as true. They are listed in the order the map gives
    // them.
    EXPECT_EQ(shown, (std::vector<std::string>{"Game_EnterBakeryCrisisBalloon", "Game_EnterBridesRoomCrisisBalloon",
                                               "Game_EnterGelatoBalloon", "Game_PhoneRingingBalloon"}));
    // The class must be found by its name and be able to make an object, since a stored record
    // carries its type as the text "ProfileInfo".
    EXPECT_EQ(RClass::FindByName("ProfileInfo"), ProfileInfo::StaticClass());
    std::unique_ptr<RObject> made(ProfileInfo::StaticClass()->CreateObject());
    EXPECT_NE(ReflectedCast<ProfileInfo>(made.get()), nullptr);
}

TEST(ProfileInfo, AnUnknownFlagReadsFalseAndIsEnteredSoThatItIsSaved)
{
    ProfileInfo info;
    // Asking is what enters the key, so both questions must come before Write; otherwise the flag
    // looked for below would not be in the element.
    EXPECT_FALSE(info.GetTransmitedInfo(u"TI_NeverSeen"));
    EXPECT_FALSE(info.IsTutorialShown(u"Game_NewBalloon"));
    XmlNode element(u"record");
    info.Write(element);
    const XmlNode* flag = element.SelectNode(u"m_TransmitedInfo/TI_NeverSeen");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(*flag->FindAttribute(u"value"), u"0");
    EXPECT_EQ(*flag->FindAttribute(u"key"), u"TI_NeverSeen");
    info.SetTutorialShown(u"Game_NewBalloon", true);
    EXPECT_TRUE(info.IsTutorialShown(u"Game_NewBalloon"));
}

TEST(ProfileInfo, LevelQueriesUseTheCurrentLevelNumber)
{
    ProfileInfo info;
    info.m_LevelsInfo.push_back(Level(1, 600.0f, 3, 40));
    info.m_LevelsInfo.push_back(Level(2, 300.0f, 1, 2));
    // The current number is still 0 and no level has that number, so the answer is null rather
    // than the first level.
    EXPECT_EQ(info.GetCurrentLevelInfo(), nullptr);
    info.m_CurrentLevelNumber = 2;
    // The level is matched by its m_Number, not by its place: number 2 is found at index 1.
    EXPECT_EQ(info.GetCurrentLevelInfo(), info.m_LevelsInfo[1].get());
    // The sum runs over both levels, whichever is current: 40 + 2 = 42.
    EXPECT_FLOAT_EQ(info.GetTotalRealTime(), 42.0f);
}

TEST(ShopInfo, StatusesStepRoundTheirLimitsAndMissesAreEmpty)
{
    ShopInfo shop;
    EXPECT_FALSE(shop.GetBuyStatus(u"dress").IsValid());
    shop.SetBuyStatus(u"dress", 2, 0, 3, 3);
    ShopInfo::BuyStatus status = shop.GetBuyStatus(u"dress");
    EXPECT_TRUE(status.IsValid());
    // The first argument picks the number to step, the second the direction. Forward from 2 with a
    // limit of 3 wraps to 0; the step back below takes the other number from 0 to 2.
    status.Step(true, true);
    EXPECT_EQ(status.m_num1, 0);
    status.Step(false, false);
    EXPECT_EQ(status.m_num2, 2);
    // Item names are compared with letter case, so "Dress" is a miss although "dress" is stored.
    EXPECT_FALSE(shop.GetBuyStatus(u"Dress").IsValid());
    // A negative number does not make a status invalid, so validity cannot be tested by comparing
    // m_num1 with -1.
    EXPECT_TRUE(ShopInfo::BuyStatus(-1, 0, 0, 0).IsValid());

    // A slot without choices stays where it is instead of dividing by zero.
    ShopInfo::BuyStatus noChoices(1, 1, 0, -2);
    // One limit is 0 and the other negative, so both kinds are stepped, one in each direction.
    noChoices.Step(true, true);
    noChoices.Step(false, false);
    EXPECT_EQ(noChoices.m_num1, 1);
    EXPECT_EQ(noChoices.m_num2, 1);
}

TEST(ProfileInfo, MapEntriesTakeTheirKeyFromTheKeyAttributeAndKeysThatAreNoNamesStayReadable)
{
    ProfileInfo info;
    // Neither this key, with its spaces and angle brackets, nor "7 ring", with its leading digit,
    // can be an XML element name. Going through text and parsing it again shows that the key
    // attribute carries them whole.
    info.m_CharmsMap[String(u"heart charm <1>")] = 3;
    info.m_ShopInfo.SetBuyStatus(u"7 ring", 1, 2, 4, 4);
    XmlNode element(u"record");
    info.Write(element);
    String text;
    element.ToString(text);
    XmlNode parsed;
    ASSERT_TRUE(parsed.Parse(text.ToUtf8(), false));
    // The entry's element bears the name of the map itself, because its key cannot serve as one.
    const XmlNode* shopEntry = parsed.SelectNode(u"m_ShopInfo/m_BuyStatuses/m_BuyStatuses");
    ASSERT_NE(shopEntry, nullptr);
    EXPECT_EQ(*shopEntry->FindAttribute(u"type"), u"RObject");

    ProfileInfo read;
    ASSERT_TRUE(read.Read(parsed));
    EXPECT_EQ(read.m_CharmsMap, info.m_CharmsMap);
    const ShopInfo::BuyStatus status = read.m_ShopInfo.GetBuyStatus(u"7 ring");
    EXPECT_EQ(status.m_num1, 1);
    EXPECT_EQ(status.m_num2, 2);
    // The limits were 4 when written but read back as 0. A status fresh from the store therefore
    // does not step until its limits are set again.
    EXPECT_EQ(status.m_Limit1, 0);
    EXPECT_EQ(status.m_Limit2, 0);
}

TEST(ProfileInfo, ReadingKeepsPresetEntriesSkipsKeylessOnesAndKeepsDefaultsOfMissingMembers)
{
    XmlNode element;
    ASSERT_TRUE(element.Parse("<record><m_Credits type=\"int\" value=\"0x20\"/>"
                              "<m_Tutorial><Map_IntroduceDialog type=\"bool\" value=\"1\" key=\"Map_IntroduceDialog\"/>"
                              "<Extra type=\"bool\" value=\"1\"/><x type=\"bool\" value=\"1\" key=\"Custom\"/></m_Tutorial>"
                              "</record>",
                              false));
    ProfileInfo info;
    ASSERT_TRUE(info.Read(element));
    // Numbers may be stored in hexadecimal: 0x20 is 32.
    EXPECT_EQ(info.m_Credits, 32);
    EXPECT_EQ(info.m_BeginCredits, 100);
    EXPECT_EQ(info.GetHoneymoonSceneName(), u"honey_moon_scene_1");
    // 51 presets and "Custom" make 52. Map_IntroduceDialog overwrites its preset instead of adding
    // an entry, and "Extra" has no key attribute, so its element name does not count as one.
    EXPECT_EQ(info.m_Tutorial.size(), 52u);
    EXPECT_TRUE(info.m_Tutorial[String(u"Map_IntroduceDialog")]);
    EXPECT_TRUE(info.m_Tutorial[String(u"Custom")]);
    EXPECT_EQ(info.m_Tutorial.count(String(u"Extra")), 0u);
    EXPECT_EQ(info.m_TransmitedInfo.size(), 4u);
}

// A stored level record whose times no clock can count keeps the times it had; sound ones are read.
TEST(LevelInfo, StoredTimesThatAreNegativeOrEndlessAreRefused)
{
    struct Case {
        const char* value;
        float read;
    };
    // Zero is still accepted. 1e300 is too large for a float and would become infinite, so it is
    // refused like -30, and the 60 set before reading stays.
    for (const Case& c : {Case{"125.500000", 125.5f}, Case{"0", 0.0f}, Case{"-30", 60.0f}, Case{"1e300", 60.0f}}) {
        XmlNode element;
        const std::string text = std::string("<r><m_TimeLeft type=\"float\" value=\"") + c.value +
                                 "\"/><m_InitialTime type=\"float\" value=\"" + c.value + "\"/></r>";
        ASSERT_TRUE(element.Parse(text, false));
        LevelInfo level;
        level.m_TimeLeft = level.m_InitialTime = 60.0f;
        ASSERT_TRUE(level.Read(element));
        EXPECT_FLOAT_EQ(level.m_TimeLeft, c.read) << c.value;
        EXPECT_FLOAT_EQ(level.m_InitialTime, c.read) << c.value;
    }
}

TEST_F(ProfileInfoTest, TheRecordTravelsThroughTheProfileStore)
{
    ProfileInfo& info = AddCurrentRecord();
    info.m_CurrentLevelNumber = 3;
    info.m_BluebirdsFound = 7;
    info.m_Credits = 250;
    info.m_BeginCredits = 180;
    info.m_Relaxed = true;
    info.m_ShowCAS = true;
    info.m_SceneCASName = u"lobby_scene_1";
    info.SetHoneymoonSceneName(u"santarini_scene_1");
    info.SetTransmitedInfo(u"TI_IsSNFDisabled", true);
    info.m_CharmsMap[String(u"bracelet")] = 4;
    info.SetTutorialShown(u"Game_UseHintBalloon", true);
    info.m_LockMessages = true;
    info.m_TutorialBalloonsEnable = false;
    info.m_HoneymoonSceneComplete = true;
    info.m_WasDosier = true;
    info.m_OverallTime = 1234;
    info.m_Reception_27_Letter_Shown = true;
    info.m_ShopInfo.SetBuyStatus(u"cake", 1, 2, 3, 4);
    info.m_LevelsInfo.push_back(Level(3, 750.0f, 2, 61));
    // Set apart from the initial 750, so that mixing up the two times in the store would show.
    info.m_LevelsInfo.back()->m_TimeLeft = 12.5f;
    // The record goes with the manager that is closed below.
    const auto transmited = info.m_TransmitedInfo;
    const auto charms = info.m_CharmsMap;
    const auto tutorial = info.m_Tutorial;
    ASSERT_TRUE(manager->Save());
    // The number in the element's name is the record's index in the list, here 1, after the
    // placeholder.
    EXPECT_NE(StoredText().find("<m_ProfileInfos1 type=\"ProfileInfo\">"), std::string::npos) << StoredText();

    // From here on the reference info is dead; the record must be fetched anew and compared with
    // the copies.
    Reopen();
    const ProfileInfo* read = GetCurrentProfileInfo();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_CurrentLevelNumber, 3);
    EXPECT_EQ(read->m_BluebirdsFound, 7);
    EXPECT_EQ(read->m_Credits, 250);
    EXPECT_EQ(read->m_BeginCredits, 180);
    EXPECT_TRUE(read->m_Relaxed);
    EXPECT_TRUE(read->m_ShowCAS);
    EXPECT_EQ(read->m_SceneCASName, u"lobby_scene_1");
    EXPECT_EQ(read->GetHoneymoonSceneName(), u"santarini_scene_1");
    EXPECT_EQ(read->m_TransmitedInfo, transmited);
    EXPECT_EQ(read->m_CharmsMap, charms);
    EXPECT_EQ(read->m_Tutorial, tutorial);
    EXPECT_TRUE(read->m_LockMessages);
    EXPECT_FALSE(read->m_TutorialBalloonsEnable);
    EXPECT_TRUE(read->m_HoneymoonSceneComplete);
    EXPECT_TRUE(read->m_WasDosier);
    EXPECT_EQ(read->m_OverallTime, 1234);
    EXPECT_TRUE(read->m_Reception_27_Letter_Shown);
    EXPECT_EQ(read->m_ShopInfo.GetBuyStatus(u"cake").m_num2, 2);
    ASSERT_EQ(read->m_LevelsInfo.size(), 1u);
    const LevelInfo& level = *read->m_LevelsInfo[0];
    EXPECT_EQ(level.m_Number, 3);
    EXPECT_FLOAT_EQ(level.m_TimeLeft, 12.5f);
    EXPECT_FLOAT_EQ(level.m_InitialTime, 750.0f);
    EXPECT_EQ(level.m_InitialHints, 2);
    EXPECT_EQ(level.m_Hints, 2);
    EXPECT_EQ(level.m_RealTime, 61);
}

TEST_F(ProfileInfoTest, TimeRunsOutAtZeroAndStandsStillInRelaxedMode)
{
    // With no profile there is no record, and the clock must still run: 20 - 30 stops at 0. This
    // case has to come before AddCurrentRecord, which creates the profile.
    EXPECT_EQ(GetCurrentProfileInfo(), nullptr);
    std::unique_ptr<LevelInfo> level = Level(1, 20.0f, 0, 0);
    level->ConsumeTime(30.0f);
    EXPECT_FLOAT_EQ(level->m_TimeLeft, 0.0f);

    ProfileInfo& info = AddCurrentRecord();
    level->m_TimeLeft = 20.0f;
    // The level itself is not in the record's list; the flag of the current record alone stops its
    // clock.
    info.m_Relaxed = true;
    level->ConsumeTime(30.0f);
    EXPECT_FLOAT_EQ(level->m_TimeLeft, 20.0f);
    info.m_Relaxed = false;
    level->ConsumeTime(5.0f);
    EXPECT_FLOAT_EQ(level->m_TimeLeft, 15.0f);
}

TEST_F(ProfileInfoTest, ARecordListWithoutTheRecordAtItsPlaceGivesNoRecord)
{
    manager->CreateProfile(u"Ann");
    manager->GetCurrentProfile()->m_ProfileInfos.push_back(std::make_unique<ProfileInfo>());
    // A ProfileInfo at index 0 is not searched for: the list has no index 1, so the answer is
    // null.
    EXPECT_EQ(GetCurrentProfileInfo(), nullptr);
    // Now index 1 exists but holds nothing, which must give null as well.
    manager->GetCurrentProfile()->m_ProfileInfos.push_back(nullptr);
    EXPECT_EQ(GetCurrentProfileInfo(), nullptr);
}
