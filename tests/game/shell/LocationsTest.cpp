/*
 * Checks how a location holds its scenes, how a set of locations is copied, and how a profile's
 * copy comes back from the store. Every test starts from the same gallery, number 5, with three
 * scenes and an escape on the first. The first two tests work in memory only. The last one clones
 * the map's locations into a profile, changes the clone, saves, reopens and reads the result; the
 * shared number 5 then links the map's gallery to the profile's.
 */
#include <gtest/gtest.h>

#include "game/shell/CurrentProfile.h"
#include "game/shell/Locations.h"
#include "game/shell/ProfileInfo.h"
#include "tests/game/shell/ProfileStoreFixture.h"

using namespace KavellEngine;
using namespace Petalwick;

namespace {

std::unique_ptr<Location> Gallery()
{
    auto gallery = std::make_unique<Location>(u"Gallery", 5, u"gallery_view");
    SceneInfo* first = gallery->AddScene(std::make_unique<SceneInfo>(u"gallery_scene_1", u"gallery", 1));
    // The escape is attached when its scene is already in the location, so this also covers the
    // owner reaching an escape that is added late.
    first->SetEscape(std::make_unique<SceneInfo>(u"gallery_escape", u"gallery_escape", 2));
    gallery->AddScene(std::make_unique<SceneInfo>(u"gallery_scene_2", u"gallery", 3));
    gallery->AddScene(std::make_unique<SceneInfo>(u"gallery_scene_3", u"gallery", 4));
    return gallery;
}

class LocationsTest : public PetalwickTest::ProfileStoreFixture {};

} // namespace

TEST(Location, MakingASceneAvailableLeavesCompletedAndEnteredScenesAlone)
{
    std::unique_ptr<Location> gallery = Gallery();
    SceneInfo& first = *gallery->FindScene(u"gallery_scene_1");
    SceneInfo& second = *gallery->FindScene(u"gallery_scene_2");
    SceneInfo& third = *gallery->FindScene(u"gallery_scene_3");
    EXPECT_EQ(first.GetOwner(), gallery.get());
    EXPECT_EQ(first.GetEscape()->GetOwner(), gallery.get());
    // Scene names match by exact case.
    EXPECT_EQ(gallery->FindScene(u"Gallery_scene_1"), nullptr);

    gallery->SetActiveScene(u"gallery_scene_1");
    EXPECT_EQ(gallery->GetCurrentScene(), &first);
    first.m_Status = kSceneEscapeEntered;
    third.m_Status = kSceneCompleted;
    // Activating the second scene changes only its own status: the first stays entered, the third
    // stays completed, and the first is still the current scene.
    gallery->SetActiveScene(u"gallery_scene_2");
    EXPECT_EQ(first.m_Status, kSceneEscapeEntered);
    EXPECT_EQ(second.m_Status, kSceneAvailable);
    EXPECT_EQ(third.m_Status, kSceneCompleted);
    EXPECT_EQ(gallery->GetCurrentScene(), &first);

    EXPECT_FALSE(gallery->IsSceneComplete(u"nowhere"));
    // The first scene is in its escape here, and completing it by the scene's name completes the
    // escape too.
    gallery->CompleteScene(u"gallery_scene_1");
    EXPECT_TRUE(gallery->IsSceneComplete(u"gallery_scene_1"));
    EXPECT_EQ(first.GetEscape()->m_Status, kSceneCompleted);
    EXPECT_EQ(gallery->FindParentOfEscape(*first.GetEscape()), &first);
    EXPECT_EQ(gallery->FindParentOfEscape(second), nullptr);
}

TEST(Locations, LocationsAreKeptOncePerNumberAndCopiedWithTheirScenes)
{
    Locations locations;
    std::unique_ptr<Location> gallery = Gallery();
    ASSERT_NE(locations.AddLocationClone(*gallery), nullptr);
    // Number 5 is taken, so a location with another title is still refused with null, and the
    // count stays at 1.
    EXPECT_EQ(locations.AddLocation(std::make_unique<Location>(u"Other", 5, u"other_view")), nullptr);
    EXPECT_EQ(locations.AddLocationClone(*gallery), nullptr);
    EXPECT_EQ(locations.m_Locations.size(), 1u);
    EXPECT_EQ(locations.FindByTitle(u"gallery"), nullptr);

    std::unique_ptr<Locations> copy = locations.Clone();
    Location* copied = copy->FindByTitle(u"Gallery");
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, locations.FindByTitle(u"Gallery"));
    ASSERT_EQ(copied->m_Scenes.size(), 3u);
    // A copied scene must point to the copied location; an owner left over from the original would
    // tie the copy to the other set.
    EXPECT_EQ(copied->m_Scenes[0]->GetOwner(), copied);
    EXPECT_EQ(copied->m_ViewName, u"gallery_view");
    EXPECT_EQ(RClass::FindByName("Locations"), Locations::StaticClass());
}

TEST_F(LocationsTest, AProfilesLocationsTravelThroughTheStoreAndAnswerForTheMapsLocations)
{
    Locations map;
    Location* mapGallery = map.AddLocation(Gallery());
    // No profile exists yet, so the map's location has no profile scene to answer with.
    EXPECT_EQ(mapGallery->GetProfileScene(), nullptr);

    manager->CreateProfile(u"Ann");
    IProfile& profile = *manager->GetCurrentProfile();
    // The profile gets its own clone, so the statuses set below are not written to the map's
    // scenes.
    profile.m_ProfileInfos.push_back(map.Clone());
    profile.m_ProfileInfos.push_back(std::make_unique<ProfileInfo>());
    Location& copy = *GetCurrentProfileLocations()->FindByNumber(5);
    // Scene, escape and second scene get three different statuses, so a value read back into the
    // wrong place would show.
    copy.FindScene(u"gallery_scene_1")->m_Status = kSceneEscapeEntered;
    copy.FindScene(u"gallery_scene_1")->GetEscape()->m_Status = kSceneAvailable;
    copy.FindScene(u"gallery_scene_2")->m_Status = kSceneCompleted;
    ASSERT_TRUE(manager->Save());

    Reopen();
    // The earlier references date from before the reopen, so everything is looked up again from
    // the current profile.
    const Locations* read = GetCurrentProfileLocations();
    ASSERT_NE(read, nullptr);
    ASSERT_NE(GetCurrentProfileInfo(), nullptr);
    const Location* gallery = read->FindByNumber(5);
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->m_Title, u"Gallery");
    EXPECT_EQ(gallery->m_ViewName, u"gallery_view");
    ASSERT_EQ(gallery->m_Scenes.size(), 3u);
    const SceneInfo& first = *gallery->m_Scenes[0];
    EXPECT_EQ(first.GetOwner(), gallery);
    EXPECT_EQ(first.m_Status, kSceneEscapeEntered);
    ASSERT_NE(first.GetEscape(), nullptr);
    EXPECT_EQ(first.GetEscape()->m_Status, kSceneAvailable);
    EXPECT_EQ(first.GetEscape()->GetOwner(), gallery);
    EXPECT_EQ(gallery->m_Scenes[1]->m_Status, kSceneCompleted);
    // The map's location answers with the profile's current scene of the same number.
    EXPECT_EQ(mapGallery->GetProfileScene(), &first);
}
