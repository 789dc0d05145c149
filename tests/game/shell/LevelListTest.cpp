/*
 * Covers level definitions from their XML text to their effect on a player's progress. A level
 * holds only titles and scene names, which its methods look up in the Locations passed to them, so
 * the same definition works on the master map and on a profile's copy. The first tests read
 * levels.xml through a cache, the middle ones complete and activate scenes on a small sample map,
 * and the last puts a copy of that map into a profile and resets its current level.
 */
#include <gtest/gtest.h>

#include "game/shell/CurrentProfile.h"
#include "game/shell/LevelList.h"
#include "game/shell/Locations.h"
#include "game/shell/ProfileInfo.h"
#include "tests/game/shell/GameDataFiles.h"
#include "tests/game/shell/ProfileStoreFixture.h"

using namespace KavellEngine;
using namespace Petalwick;

namespace {

// The lobby with two scenes, the first with an escape scene, and the bakery with one.
std::unique_ptr<Locations> SampleLocations()
{
    // AddLocation and AddScene take over the object and return a plain pointer to it, which is
    // used here to go on filling it.
    auto locations = std::make_unique<Locations>();
    Location* lobby = locations->AddLocation(std::make_unique<Location>(u"Lobby", 1, u"lobby_view"));
    SceneInfo* first = lobby->AddScene(std::make_unique<SceneInfo>(u"lobby_scene_1", u"lobby", 1));
    // The escape belongs to its scene instead of being added to the lobby, so it is reached
    // through GetEscape.
    first->SetEscape(std::make_unique<SceneInfo>(u"lobby_escape", u"lobby_escape", 2));
    lobby->AddScene(std::make_unique<SceneInfo>(u"lobby_scene_2", u"lobby", 3));
    Location* bakery = locations->AddLocation(std::make_unique<Location>(u"Bakery", 2, u"bakery_view"));
    bakery->AddScene(std::make_unique<SceneInfo>(u"bakery_scene_1", u"bakery", 4));
    return locations;
}

// Levels made here are numbered 1; a test that needs two different numbers has to change one
// afterwards.
LevelDefinition LevelOf(std::initializer_list<LevelEntry> entries)
{
    LevelDefinition level;
    level.m_Number = 1;
    level.m_Entries = entries;
    return level;
}

// Each entry pairs a location title with a scene name, and both must match SampleLocations for the
// lookup to succeed.
const LevelEntry kLobby1{String(u"Lobby"), String(u"lobby_scene_1")};
const LevelEntry kLobby2{String(u"Lobby"), String(u"lobby_scene_2")};
const LevelEntry kBakery1{String(u"Bakery"), String(u"bakery_scene_1")};

} // namespace

TEST(LevelList, LevelsAreReadWithTheirTimesHintsAndEntries)
{
    PetalwickTest::GameDataFiles data;
    data.Put("levels.xml", "<levels>"
                           "<LEVEL number=\"3\" minutes=\"12.5\" hints=\"2\">"
                           "<LEVEL_ENTRY locationTitle=\"Lobby\" sceneName=\"lobby_scene_1\"/>"
                           "<LEVEL_ENTRY locationTitle=\"Bakery\" sceneName=\"bakery_scene_1\"/></LEVEL>"
                           "<other/><LEVEL number=\"0x10\"/></levels>");
    LevelList list;
    ASSERT_TRUE(LoadLevelList(list, data.cache));
    // The unknown element between the two levels is skipped without ending the reading.
    ASSERT_EQ(list.m_Levels.size(), 2u);
    const LevelDefinition& third = *list.m_Levels[0];
    EXPECT_EQ(third.m_Number, 3);
    ASSERT_EQ(third.m_Entries.size(), 2u);
    EXPECT_EQ(third.m_Entries[1].m_LocationTitle, u"Bakery");
    EXPECT_EQ(third.m_Entries[1].m_SceneName, u"bakery_scene_1");
    // Minutes become seconds: 12.5 * 60 = 750. The time left and the hints left start at their
    // full amounts.
    EXPECT_FLOAT_EQ(third.m_InitialInfo.m_InitialTime, 750.0f);
    EXPECT_FLOAT_EQ(third.m_InitialInfo.m_TimeLeft, 750.0f);
    EXPECT_EQ(third.m_InitialInfo.m_InitialHints, 2);
    EXPECT_EQ(third.m_InitialInfo.m_Hints, 2);
    EXPECT_EQ(third.m_InitialInfo.m_Number, 3);
    const LevelDefinition& sixteenth = *list.m_Levels[1];
    // Numbers may be written in hexadecimal: 0x10 is 16.
    EXPECT_EQ(sixteenth.m_Number, 16);
    // Absent minutes and hints are no fault and count as zero.
    EXPECT_FLOAT_EQ(sixteenth.m_InitialInfo.m_InitialTime, 0.0f);
    EXPECT_EQ(sixteenth.m_InitialInfo.m_Hints, 0);
}

TEST(LevelList, AFaultyLevelEndsTheReadingAndTheLevelsBeforeItStay)
{
    struct Case {
        const char* name;
        const char* text;
        // How many levels the list still holds after the failed reading.
        size_t levelsRead;
    };
    // In the first case level 1 stays, the level without a number stops the reading, and level 3
    // is never reached. A faulty entry costs its whole level: level 2 of the second case is not
    // kept in part.
    const Case cases[] = {
        {"no number", "<l><LEVEL number=\"1\"/><LEVEL minutes=\"3\"/><LEVEL number=\"3\"/></l>", 1},
        {"entry without scene",
         "<l><LEVEL number=\"1\"/><LEVEL number=\"2\"><LEVEL_ENTRY locationTitle=\"Lobby\"/></LEVEL></l>", 1},
        {"entry without location", "<l><LEVEL number=\"1\"><LEVEL_ENTRY sceneName=\"s\"/></LEVEL></l>", 0},
        {"does not parse", "<l><LEVEL number=\"1\"></l>", 0},
        // No clock counts a negative time or one too long for a number.
        {"negative minutes", "<l><LEVEL number=\"1\" minutes=\"2\"/><LEVEL number=\"2\" minutes=\"-1\"/></l>", 1},
        {"endless minutes", "<l><LEVEL number=\"1\" minutes=\"1e300\"/></l>", 0},
    };
    for (const Case& test : cases) {
        // New files and a new list for each case keep levels of an earlier case out of the count.
        PetalwickTest::GameDataFiles data;
        data.Put("levels.xml", test.text);
        LevelList list;
        EXPECT_FALSE(LoadLevelList(list, data.cache)) << test.name;
        EXPECT_EQ(list.m_Levels.size(), test.levelsRead) << test.name;
    }
    PetalwickTest::GameDataFiles empty;
    LevelList list;
    // A missing levels.xml is a failure too, not an empty list.
    EXPECT_FALSE(LoadLevelList(list, empty.cache));
}

TEST(LevelList, ALevelIsCompleteOnlyWithTheEscapeScenesOfItsScenes)
{
    std::unique_ptr<Locations> locations = SampleLocations();
    LevelDefinition level = LevelOf({kLobby1, kBakery1});
    // Without locations nothing can be looked up, and the answer is no.
    EXPECT_FALSE(level.IsComplete(nullptr));
    EXPECT_FALSE(level.IsComplete(locations.get()));

    Location& lobby = *locations->FindByTitle(u"Lobby");
    // Sets the status of the scene alone, so that its escape stays open and is the one thing
    // lacking at the next check.
    lobby.FindScene(u"lobby_scene_1")->m_Status = kSceneCompleted;
    locations->FindByTitle(u"Bakery")->CompleteScene(u"bakery_scene_1");
    EXPECT_FALSE(level.IsComplete(locations.get()));
    lobby.FindScene(u"lobby_scene_1")->GetEscape()->m_Status = kSceneCompleted;
    EXPECT_TRUE(level.IsComplete(locations.get()));

    // An entry whose location or scene does not exist is never complete.
    LevelDefinition unknown = LevelOf({kBakery1, {String(u"Attic"), String(u"attic_scene_1")}});
    // The bakery scene is complete by now, so the Attic entry alone makes the answer no.
    EXPECT_FALSE(unknown.IsComplete(locations.get()));
}

TEST(LevelList, ActivatingAndCompletingChangeTheEntriesScenes)
{
    std::unique_ptr<Locations> locations = SampleLocations();
    Location& lobby = *locations->FindByTitle(u"Lobby");
    LevelDefinition level = LevelOf({kLobby2, kBakery1});
    EXPECT_TRUE(level.UsesLocation(lobby));
    EXPECT_FALSE(LevelOf({kBakery1}).UsesLocation(lobby));
    // The names may come in a different order from the entries.
    EXPECT_TRUE(level.HasAllScenes({String(u"bakery_scene_1"), String(u"lobby_scene_2")}));
    EXPECT_FALSE(level.HasAllScenes({String(u"bakery_scene_1"), String(u"lobby_scene_1")}));
    // Naming the one scene twice does not match a level with a single entry.
    EXPECT_FALSE(LevelOf({kBakery1}).HasAllScenes({String(u"bakery_scene_1"), String(u"bakery_scene_1")}));

    // This scene is no part of the level. Making it available first shows that Activate also
    // withdraws other scenes of a location it uses.
    lobby.FindScene(u"lobby_scene_1")->m_Status = kSceneAvailable;
    level.Activate(locations.get());
    EXPECT_EQ(lobby.FindScene(u"lobby_scene_1")->m_Status, kSceneNotAvailable);
    EXPECT_EQ(lobby.GetCurrentScene(), lobby.FindScene(u"lobby_scene_2"));
    EXPECT_EQ(locations->FindByTitle(u"Bakery")->GetCurrentScene()->GetName(), u"bakery_scene_1");

    level.Complete(locations.get());
    EXPECT_TRUE(level.IsComplete(locations.get()));
    // With its scene completed and the other one unavailable, the lobby has no current scene left.
    EXPECT_EQ(lobby.GetCurrentScene(), nullptr);

    // No entry has this title, so nothing changes and no entry is added.
    level.SetEntryScene(u"Attic", u"attic_scene_1");
    EXPECT_EQ(level.m_Entries[0].m_SceneName, u"lobby_scene_2");
    // The entry is found by its title and gets the new scene in place.
    level.SetEntryScene(u"Lobby", u"lobby_scene_1");
    EXPECT_EQ(level.m_Entries[0].m_SceneName, u"lobby_scene_1");
}

class LevelListProfileTest : public PetalwickTest::ProfileStoreFixture {};

TEST_F(LevelListProfileTest, TheCurrentLevelAndItsResetFollowTheCurrentProfile)
{
    LevelList list;
    list.m_Levels.push_back(std::make_unique<LevelDefinition>(LevelOf({kLobby1})));
    list.m_Levels.push_back(std::make_unique<LevelDefinition>(LevelOf({kBakery1})));
    // LevelOf numbered both levels 1, and the profile below looks for its level by number.
    list.m_Levels[1]->m_Number = 2;
    // No profile exists yet, so there is no current level.
    EXPECT_EQ(FindCurrentLevel(list), nullptr);

    std::unique_ptr<Locations> map = SampleLocations();
    manager->CreateProfile(u"Ann");
    IProfile& profile = *manager->GetCurrentProfile();
    // The profile gets its own copy, which leaves the map untouched as the source for the reset.
    profile.m_ProfileInfos.push_back(map->Clone());
    auto info = std::make_unique<ProfileInfo>();
    info->m_CurrentLevelNumber = 2;
    auto record = std::make_unique<LevelInfo>();
    record->m_Number = 2;
    // Reset restores from these initial values, not from the level definition, whose own are unset
    // here.
    record->m_InitialTime = 300.0f;
    record->m_InitialHints = 3;
    info->m_LevelsInfo.push_back(std::move(record));
    profile.m_ProfileInfos.push_back(std::move(info));
    EXPECT_EQ(FindCurrentLevel(list), list.m_Levels[1].get());

    Locations& copy = *GetCurrentProfileLocations();
    // This reference is taken before Reset and read after it, so the scene must be changed in
    // place and not replaced.
    SceneInfo& bakery = *copy.FindByTitle(u"Bakery")->FindScene(u"bakery_scene_1");
    // From here to the call, the scene and the level are given the marks of play that Reset has to
    // remove.
    bakery.m_Status = kSceneCompleted;
    bakery.m_ItemsToWin = 1;
    bakery.m_FindList.push_back(std::make_unique<FindListEntry>(u"bun", u"", u"bun", false));
    LevelInfo& level = *GetCurrentProfileInfo()->GetCurrentLevelInfo();
    level.m_TimeLeft = 5.0f;
    level.m_Hints = 0;

    // The first argument is the copy to change, the second the map with the original scenes. The
    // level record is in neither, so its time and hints are reached through the current profile.
    FindCurrentLevel(list)->Reset(&copy, map.get());
    EXPECT_EQ(bakery.m_Status, kSceneNotAvailable);
    // 999 is the count of a scene for which none was given, as in the sample map.
    EXPECT_EQ(bakery.m_ItemsToWin, 999u);
    EXPECT_TRUE(bakery.m_FindList.empty());
    EXPECT_FLOAT_EQ(level.m_TimeLeft, 300.0f);
    EXPECT_EQ(level.m_Hints, 3);
}
