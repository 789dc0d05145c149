/*
 * Covers the reading of scenes, locations and translations from XML, and the merging of new map
 * data into stored profiles. The scene tests build one element from attribute text and look at the
 * result, where a null pointer means refusal. The location and translation tests show the shared
 * way of failing: reading stops at the first faulty element, the result is false, and what was
 * read before it stays. Given a profile manager, the reader also adds missing locations and scenes
 * to the profiles that have location records. The last test loads the sample data as a whole.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/shell/CurrentProfile.h"
#include "game/shell/LevelList.h"
#include "game/shell/Locations.h"
#include "game/shell/LocationsReader.h"
#include "game/shell/ProfileInfo.h"
#include "tests/game/shell/GameDataFiles.h"
#include "tests/game/shell/ProfileStoreFixture.h"

using namespace KavellEngine;
using namespace Petalwick;

namespace {

// Returns null when the reader refuses the scene. The parse is checked separately, so that a slip
// in the test's own XML is reported and not mistaken for a refusal.
std::unique_ptr<SceneInfo> SceneFrom(const std::string& attributes, const std::string& children = std::string())
{
    XmlNode element;
    EXPECT_TRUE(element.Parse("<SCENE " + attributes + ">" + children + "</SCENE>", false));
    return ReadSceneDefinition(element);
}

// The least a scene needs to be accepted. The space at the end lets further attributes be appended
// directly.
const std::string kRequired = "name=\"s\" package=\"p\" number=\"1\" ";

// The map's locations read from the text of "locations.xml".
bool ReadLocationsText(Locations& map, const std::string& text, IProfileMgr* profiles = nullptr)
{
    XmlNode root;
    // Tests of malformed text go through LoadLocations instead, since a text that does not parse
    // counts as a failure here.
    EXPECT_TRUE(root.Parse(text, false));
    return ReadLocations(map, root, profiles);
}

} // namespace

TEST(LocationsReader, AnAbsentAttributeGivesItsDefault)
{
    const std::unique_ptr<SceneInfo> scene = SceneFrom(kRequired);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetName(), u"s");
    EXPECT_EQ(scene->GetPackage(), u"p");
    EXPECT_EQ(scene->m_Number, 1u);
    EXPECT_EQ(scene->m_Status, kSceneNotAvailable);
    // With no items_to_win given, both the running and the initial count become 999.
    EXPECT_EQ(scene->m_ItemsToWin, 999u);
    EXPECT_EQ(scene->m_InitialItemsToWin, 999u);
    EXPECT_EQ(scene->m_CircleIcon, 4);
    EXPECT_EQ(scene->m_CircleAfterLetterIcon, 4);
    EXPECT_EQ(scene->m_CompleteMessageType, 1);
    // The defaults of the flags differ: dice and coupons are allowed unless the data says
    // otherwise, hints only when it says so.
    EXPECT_TRUE(scene->m_DicesAllow);
    EXPECT_TRUE(scene->m_CouponsAllow);
    EXPECT_FALSE(scene->m_HintAllow);
    EXPECT_FALSE(scene->m_NeedToShowLetter);
    EXPECT_FALSE(scene->m_HasEscape);
    EXPECT_EQ(scene->GetAmbientFile(), u"");
    EXPECT_EQ(scene->m_MaxInventory, 0);
}

TEST(LocationsReader, AttributeTextsAreReadByTheirOwnRules)
{
    struct Case {
        const char* attribute;
        // A pointer to member lets one loop check a different field in each case.
        int32_t SceneInfo::*member;
        int32_t expected;
    };
    // The texts are compared with regard to case, so "Ordered" and "bai" are not recognised. An
    // unrecognised text is no fault but gives the default, such as 4 for the icon "star" and 1 for
    // the message type "other".
    const Case cases[] = {
        {"gameMode=\"ordered\"", &SceneInfo::m_OrderMode, 1},
        {"gameMode=\"Ordered\"", &SceneInfo::m_OrderMode, 0},
        {"encryptMode=\"translate\"", &SceneInfo::m_EncryptMode, 1},
        {"encryptMode=\"jumble\"", &SceneInfo::m_EncryptMode, 2},
        {"type=\"puzzle\"", &SceneInfo::m_Type, 1},
        {"type=\"BaI\"", &SceneInfo::m_Type, 2},
        {"type=\"bai\"", &SceneInfo::m_Type, 0},
        {"completeMessageType=\"none\"", &SceneInfo::m_CompleteMessageType, 0},
        {"completeMessageType=\"other\"", &SceneInfo::m_CompleteMessageType, 1},
        {"icon=\"snf\"", &SceneInfo::m_CircleIcon, 0},
        {"icon=\"letter\"", &SceneInfo::m_CircleIcon, 6},
        {"icon=\"star\"", &SceneInfo::m_CircleIcon, 4},
        {"win_progress=\"by_condition\"", &SceneInfo::m_WinProgress, 1},
        {"bttnType=\"panic\"", &SceneInfo::m_BttnType, 1},
        {"bttnType=\"none\"", &SceneInfo::m_BttnType, 0},
        {"max_inventory=\"7\"", &SceneInfo::m_MaxInventory, 7},
        {"showLetter=\"true\" letter=\"l\" icon_after_letter=\"casino\"", &SceneInfo::m_CircleAfterLetterIcon, 1},
        {"showLetter=\"true\" letter=\"l\" icon_after_letter=\"x\"", &SceneInfo::m_CircleAfterLetterIcon, 4},
    };
    for (const Case& test : cases) {
        const std::unique_ptr<SceneInfo> scene = SceneFrom(kRequired + test.attribute);
        ASSERT_NE(scene, nullptr) << test.attribute;
        // The test.member part binds before the .* operator, so it needs no brackets, while the
        // dereference of scene does.
        EXPECT_EQ((*scene).*test.member, test.expected) << test.attribute;
    }

    // Only the exact "true" counts for these flags, while hideInactiveItems reads any engine truth.
    const std::unique_ptr<SceneInfo> yes = SceneFrom(kRequired + "dicesAllow=\"yes\" couponsAllow=\"True\" "
                                                                 "hintAllow=\"true\" timeOff=\"1\" hideInactiveItems=\"yes\"");
    ASSERT_NE(yes, nullptr);
    // Dice are allowed by default, so "yes" actively turns them off: a text that is present but
    // not "true" means false, and does not fall back to the default.
    EXPECT_FALSE(yes->m_DicesAllow);
    EXPECT_FALSE(yes->m_CouponsAllow);
    EXPECT_TRUE(yes->m_HintAllow);
    EXPECT_FALSE(yes->m_TimeOff);
    EXPECT_TRUE(yes->m_HideInactiveItems);

    const std::unique_ptr<SceneInfo> counted = SceneFrom(kRequired + "items=\"12\" easy=\"5\" hard=\"0x3\" normal=\"4\" "
                                                                     "items_to_win=\"10\"",
                                                         "<CATEGORY name=\"fruit\" count=\"2\"/>"
                                                         "<CATEGORY name=\"tools\" count=\"1\"/>");
    ASSERT_NE(counted, nullptr);
    EXPECT_EQ(counted->m_Items, 12u);
    EXPECT_EQ(counted->m_Easy, 5u);
    // Counts take hexadecimal as well: 0x3 is 3.
    EXPECT_EQ(counted->m_Hard, 3u);
    EXPECT_EQ(counted->m_Normal, 4u);
    // Items and items to win are separate numbers: 12 items here, of which 10 are to be won.
    EXPECT_EQ(counted->m_ItemsToWin, 10u);
    EXPECT_EQ(counted->m_InitialItemsToWin, 10u);
    // Each CATEGORY child adds its count under its name.
    EXPECT_EQ(counted->m_Category,
              (std::map<String, uint32_t>{{String(u"fruit"), 2u}, {String(u"tools"), 1u}}));

    const std::unique_ptr<SceneInfo> highRoller =
        SceneFrom("name=\"high_roller_suite_scene_2\" package=\"p\" number=\"1\" items_to_win=\"4\"");
    ASSERT_NE(highRoller, nullptr);
    // The reader treats this scene name specially: the 4 in the data is ignored, the running count
    // starts at 0 and the initial count is 15. Renaming the scene in the data would lose this.
    EXPECT_EQ(highRoller->m_ItemsToWin, 0u);
    EXPECT_EQ(highRoller->m_InitialItemsToWin, 15u);
}

TEST(LocationsReader, AnEscapeSceneIsReadByTheSameRules)
{
    // The escape has an escape of its own, which shows that escapes are read recursively and not
    // just one level deep.
    const std::unique_ptr<SceneInfo> scene =
        SceneFrom(kRequired, "<SCENE_ESCAPE name=\"e\" package=\"pe\" number=\"2\" type=\"puzzle\">"
                             "<SCENE_ESCAPE name=\"e2\" package=\"pe\" number=\"3\"/></SCENE_ESCAPE>");
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->GetEscape(), nullptr);
    EXPECT_TRUE(scene->GetEscape()->m_IsEscape);
    EXPECT_EQ(scene->GetEscape()->m_Type, 1);
    ASSERT_NE(scene->GetEscape()->GetEscape(), nullptr);
    EXPECT_EQ(scene->GetEscape()->GetEscape()->GetName(), u"e2");
}

TEST(LocationsReader, FaultyScenesAreRefused)
{
    // Each case breaks one rule and keeps the others, so a refusal can be traced to that rule. The
    // path cases cover a climb out of the folder, an absolute path and a drive letter; the ambient
    // one climbs out only after entering a subfolder, so checking the start of the text would not
    // be enough.
    const struct {
        const char* name;
        std::string attributes;
        std::string children;
    } cases[] = {
        {"no name", "package=\"p\" number=\"1\"", ""},
        {"no package", "name=\"s\" number=\"1\"", ""},
        {"no number", "name=\"s\" package=\"p\"", ""},
        {"letter without its name", kRequired + "showLetter=\"true\" icon_after_letter=\"snf\"", ""},
        {"letter without its icon", kRequired + "showLetter=\"true\" letter=\"l\"", ""},
        {"two escapes", kRequired,
         "<SCENE_ESCAPE name=\"e\" package=\"p\" number=\"2\"/><SCENE_ESCAPE name=\"f\" package=\"p\" number=\"3\"/>"},
        {"faulty escape", kRequired, "<SCENE_ESCAPE name=\"e\" number=\"2\"/>"},
        {"category without count", kRequired, "<CATEGORY name=\"fruit\"/>"},
        {"category without name", kRequired, "<CATEGORY count=\"1\"/>"},
        {"package leaves the data", "name=\"s\" package=\"..\\system\" number=\"1\"", ""},
        {"package from the root", "name=\"s\" package=\"/etc\" number=\"1\"", ""},
        {"name with a drive", "name=\"C:s\" package=\"p\" number=\"1\"", ""},
        {"ambient leaves the data", kRequired + "ambient=\"Ambient\\..\\..\\x.ini\"", ""},
    };
    for (const auto& test : cases) {
        // A fault in a child, be it an escape or a category, refuses the whole scene and not just
        // the child.
        EXPECT_EQ(SceneFrom(test.attributes, test.children), nullptr) << test.name;
    }
    // A letter that is not asked for needs no name.
    EXPECT_NE(SceneFrom(kRequired + "showLetter=\"false\""), nullptr);
}

TEST(LocationsReader, AFaultyElementEndsTheReadingAndWhatWasReadStays)
{
    // Scene a2 asks for a letter without naming it. Scene a3 and location B are sound, but come
    // after the fault and are not read.
    Locations map;
    EXPECT_FALSE(ReadLocationsText(map, "<l>"
                                        "<LOCATION title=\"A\" number=\"1\" viewName=\"a\">"
                                        "<SCENE name=\"a1\" package=\"a\" number=\"1\"/>"
                                        "<SCENE name=\"a2\" package=\"a\" number=\"2\" showLetter=\"true\"/>"
                                        "<SCENE name=\"a3\" package=\"a\" number=\"3\"/></LOCATION>"
                                        "<LOCATION title=\"B\" number=\"2\" viewName=\"b\"/></l>"));
    // Location A stays although one of its scenes was faulty, with the scene read before the
    // fault.
    ASSERT_EQ(map.m_Locations.size(), 1u);
    ASSERT_EQ(map.m_Locations[0]->m_Scenes.size(), 1u);
    // The scene must point back to the location that holds it.
    EXPECT_EQ(map.m_Locations[0]->m_Scenes[0]->GetOwner(), map.m_Locations[0].get());

    Locations second;
    EXPECT_FALSE(ReadLocationsText(second, "<l><LOCATION title=\"A\" number=\"1\" viewName=\"a\"/>"
                                           "<LOCATION title=\"B\" number=\"2\"/>"
                                           "<LOCATION title=\"C\" number=\"3\" viewName=\"c\"/></l>"));
    // Location B lacks its viewName and is left out as a whole; C is not reached.
    EXPECT_EQ(second.m_Locations.size(), 1u);

    // A second location of the same number is left out.
    Locations repeated;
    EXPECT_TRUE(ReadLocationsText(repeated, "<l><LOCATION title=\"A\" number=\"1\" viewName=\"a\"/>"
                                            "<LOCATION title=\"B\" number=\"1\" viewName=\"b\"/></l>"));
    // Repeating a number is not a fault: the result is true, and the first location with that
    // number wins.
    ASSERT_EQ(repeated.m_Locations.size(), 1u);
    EXPECT_EQ(repeated.m_Locations[0]->m_Title, u"A");

    PetalwickTest::GameDataFiles data;
    // The text breaks off inside an element, so parsing fails before a location can be read.
    data.Put("locations.xml", "<l><LOCATION title=\"A\"");
    Locations broken;
    EXPECT_FALSE(LoadLocations(broken, data.cache, nullptr));
    PetalwickTest::GameDataFiles empty;
    // The same map is used again after the failed parse, now with no locations.xml present.
    // Neither failure may leave anything in it.
    EXPECT_FALSE(LoadLocations(broken, empty.cache, nullptr));
    LocationTranslations translations;
    EXPECT_FALSE(LoadLocationTranslations(translations, empty.cache));
    EXPECT_TRUE(broken.m_Locations.empty());
}

TEST(LocationsReader, TranslationsAreKeptPerSceneAndTheLaterOneWins)
{
    XmlNode root;
    ASSERT_TRUE(root.Parse("<t><SCENE name=\"s1\"><Item name=\"key\" translation=\"clef\"/></SCENE>"
                           "<SCENE name=\"s2\"/>"
                           "<SCENE name=\"s1\"><Item name=\"cup\" translation=\"tasse\"/>"
                           "<Item name=\"key\" translation=\"cle\"/></SCENE>"
                           "<SCENE name=\"s3\"><Item name=\"pen\"/></SCENE>"
                           "<SCENE name=\"s4\"><Item name=\"hat\" translation=\"chapeau\"/></SCENE></t>",
                           false));
    LocationTranslations translations;
    // The pen in s3 has no translation, which ends the reading with false, and s4 is never
    // reached.
    EXPECT_FALSE(ReadLocationTranslations(translations, root));
    // The two s1 elements are merged: cup is added, and cle replaces the earlier clef for key.
    // Scene s2 has no items and gets no record of its own.
    EXPECT_EQ(translations, (LocationTranslations{{String(u"s1"), {{String(u"cup"), String(u"tasse")},
                                                                   {String(u"key"), String(u"cle")}}}}));

    XmlNode nameless;
    ASSERT_TRUE(nameless.Parse("<t><SCENE><Item name=\"a\" translation=\"b\"/></SCENE></t>", false));
    // A scene without a name is refused, as its items could not be filed under anything.
    EXPECT_FALSE(ReadLocationTranslations(translations, nameless));
}

TEST(LocationsReader, CrisisScenesAreTheThreeNamedOnes)
{
    for (const char16_t* name : {u"reception_crisis_scene_1", u"hotel_bakery_wedding_crisis", u"brides_room_wedding_crisis"}) {
        EXPECT_TRUE(IsCrisisSceneName(name)) << String(name).ToUtf8();
    }
    // Near misses: another number at the end, a capital letter, and an empty name.
    for (const char16_t* name : {u"reception_crisis_scene_2", u"Hotel_bakery_wedding_crisis", u""}) {
        EXPECT_FALSE(IsCrisisSceneName(name)) << String(name).ToUtf8();
    }
}

// Supplies the profile manager that the test below uses.
class LocationsReaderProfileTest : public PetalwickTest::ProfileStoreFixture {};

TEST_F(LocationsReaderProfileTest, StoredProfilesGetTheLocationsTheyLackWithTheirScenes)
{
    manager->CreateProfile(u"Ann");
    IProfile& ann = *manager->GetCurrentProfile();
    auto annLocations = std::make_unique<Locations>();
    // Shares its number with the Lobby in the data but not its title, to show that stored
    // locations are matched by number.
    Location* oldLobby = annLocations->AddLocation(std::make_unique<Location>(u"Old lobby", 1, u"lobby"));
    // A scene the profile has played keeps its progress; one added to the data since is added.
    oldLobby->AddScene(std::make_unique<SceneInfo>(u"lobby_scene_0", u"lobby", 9))->m_Status = kSceneCompleted;
    ann.m_ProfileInfos.push_back(std::move(annLocations));
    // Records of other kinds may stand beside the locations in a profile.
    ann.m_ProfileInfos.push_back(std::make_unique<ProfileInfo>());
    manager->CreateProfile(u"Bea"); // no records yet

    Locations map;
    ASSERT_TRUE(ReadLocationsText(map,
                                  "<l><LOCATION title=\"Lobby\" number=\"1\" viewName=\"lobby\">"
                                  "<SCENE name=\"lobby_scene_0\" package=\"lobby\" number=\"9\"/>"
                                  "<SCENE name=\"lobby_scene_1\" package=\"lobby\" number=\"1\"/></LOCATION>"
                                  "<LOCATION title=\"Bakery\" number=\"2\" viewName=\"bakery\">"
                                  "<SCENE name=\"bakery_scene_1\" package=\"bakery\" number=\"2\"/></LOCATION></l>",
                                  manager.get()));
    // The map itself is filled from the data as usual, whatever the profiles contain.
    ASSERT_EQ(map.m_Locations.size(), 2u);

    // Bea was created last, so Ann is fetched by her index instead of as the current profile.
    const Locations* annRead = GetProfileLocations(manager->GetProfiles()[0]);
    ASSERT_NE(annRead, nullptr);
    ASSERT_EQ(annRead->m_Locations.size(), 2u);
    const Location* lobby = annRead->FindByNumber(1);
    // An existing location keeps its stored title; only the scenes it lacks are added.
    EXPECT_EQ(lobby->m_Title, u"Old lobby");
    ASSERT_EQ(lobby->m_Scenes.size(), 2u);
    // The data has this scene too, but the stored one is kept, and with it the player's progress.
    EXPECT_EQ(lobby->FindScene(u"lobby_scene_0")->m_Status, kSceneCompleted);
    ASSERT_NE(lobby->FindScene(u"lobby_scene_1"), nullptr);
    // An added scene must belong to the profile's location, not to the map's.
    EXPECT_EQ(lobby->FindScene(u"lobby_scene_1")->GetOwner(), lobby);
    // The profile needs a scene object of its own, otherwise playing it would change the map and
    // other profiles.
    EXPECT_NE(lobby->FindScene(u"lobby_scene_1"), map.FindByNumber(1)->FindScene(u"lobby_scene_1"));
    const Location* bakery = annRead->FindByNumber(2);
    ASSERT_NE(bakery, nullptr);
    ASSERT_NE(bakery->FindScene(u"bakery_scene_1"), nullptr);
    EXPECT_NE(bakery->FindScene(u"bakery_scene_1"), map.FindByNumber(2)->FindScene(u"bakery_scene_1"));
    // A profile without location records is left as it is and is not given any.
    EXPECT_TRUE(manager->GetProfiles()[1]->m_ProfileInfos.empty());
}

TEST(GameSampleData, TheSampleLevelsLocationsAndTranslationsLoad)
{
    FileManager files;
    XmlCache cache;
    // The sample folder is fixed at build time by a macro and is added as loose files, so the data
    // can be edited without packing it.
    ASSERT_TRUE(files.AddSource(std::make_unique<FSLooseFiles>(Utf8ToWide(std::string(KAVELL_SAMPLE_DATA) + "/input/"),
                                                               String(u"System"))));
    LocationTranslations translations;
    LevelList levels;
    Locations map;
    ASSERT_TRUE(LoadLocationTranslations(translations, cache));
    ASSERT_TRUE(LoadLevelList(levels, cache));
    ASSERT_TRUE(LoadLocations(map, cache, nullptr));

    ASSERT_EQ(levels.m_Levels.size(), 10u);
    // The second level has 12.5 minutes: 12.5 * 60 = 750 seconds.
    EXPECT_FLOAT_EQ(levels.m_Levels[1]->m_InitialInfo.m_InitialTime, 750.0f);
    ASSERT_EQ(map.m_Locations.size(), 3u);
    // Every level names scenes of the locations.
    for (const auto& level : levels.m_Levels) {
        for (const LevelEntry& entry : level->m_Entries) {
            // Levels refer to locations by title and to scenes by name, so a misspelling in either
            // file would only show up in such a cross-check.
            const Location* location = map.FindByTitle(entry.m_LocationTitle);
            ASSERT_NE(location, nullptr) << entry.m_LocationTitle.ToUtf8();
            EXPECT_NE(location->FindScene(entry.m_SceneName), nullptr) << entry.m_SceneName.ToUtf8();
        }
    }
    const SceneInfo* lobby2 = map.FindByTitle(u"Lobby")->FindScene(u"lobby_scene_2");
    ASSERT_NE(lobby2, nullptr);
    EXPECT_EQ(lobby2->m_EncryptMode, 1);
    ASSERT_NE(lobby2->GetEscape(), nullptr);
    EXPECT_EQ(lobby2->GetEscape()->m_MaxInventory, 6);
    // Looking up a missing key in these maps gives an empty text, so a lost translation fails the
    // comparison instead of crashing.
    EXPECT_EQ(translations[String(u"lobby_scene_2")][String(u"key")], u"clef");
    const SceneInfo* lobby1 = map.FindByTitle(u"Lobby")->FindScene(u"lobby_scene_1");
    EXPECT_TRUE(lobby1->m_NeedToShowLetter);
    // The scene stores only the bare name; the folder and the extension are added to reach the
    // file.
    EXPECT_TRUE(files.Exists(String(u"Ambient\\") + lobby1->GetAmbientFile() + String(u".ini")));
    // The second entry of the second level has to be one of the three crisis scenes, which ties
    // the level data to the names fixed in the code.
    EXPECT_TRUE(IsCrisisSceneName(levels.m_Levels[1]->m_Entries[1].m_SceneName));
}
