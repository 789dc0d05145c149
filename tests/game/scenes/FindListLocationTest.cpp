/*
 * Builds small puzzle files as text and plays four find-list panels against them, without the real
 * scenes' data. Listed writes the clickable zones, LocationPuzzle wraps them in a puzzle, and
 * Counted adds how many items the panel lists and needs. After Load, Start has to come before the
 * clicks, because the list stays empty until the popup first changes frame. Clicks then report
 * finds, and the tests read the effect in the panel's texts, the scene's m_ItemsToWin and the
 * counted WinScene calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/scenes/ArtGallery2.h"
#include "game/scenes/ArtGallery3.h"
#include "game/scenes/TamsinsRoomCrisis.h"
#include "game/scenes/Theater3_loc.h"
#include "tests/game/scenes/LocationFixture.h"

using namespace KavellEngine;
using namespace Petalwick;
using PetalwickTest::LocationPuzzle;

namespace {

// Listable zones whose click reports them found.
std::string Listed(const std::vector<std::string>& ids)
{
    std::string zones;
    for (const std::string& id : ids) {
        // The id is also the action's target, so a click on a zone takes off its own entry. The
        // name is derived from it as well: "vase" is listed as "The vase", which the row's text is
        // compared with.
        zones += "<ACTIVE_ZONE id='" + id + "' type='click' is_listable='true' view_name='The " + id +
                 "'><ACTION event='remove_item_from_find_list' target='" + id + "'/></ACTIVE_ZONE>";
    }
    return zones;
}

// The counts of the puzzle file's panel element.
std::string Counted(const std::string& puzzle, int inScene, int toFind)
{
    std::string counted = puzzle;
    const std::string panel = "_panel'/>";
    const size_t at = counted.find(panel);
    // The self-closed panel element is opened to take the two counts as children. Only the first
    // match is replaced, and a puzzle without "_panel'/>" makes replace throw std::out_of_range,
    // since find then gives npos.
    counted.replace(at, panel.size(),
                    "_panel'><m_ItemsInScene value='" + std::to_string(inScene) + "' type='int'/><m_ItemsToFound value='" +
                        std::to_string(toFind) + "' type='int'/></POPUP_PANEL>");
    return counted;
}

class FindListLocationTest : public PetalwickTest::LocationFixture {
protected:
    // The popup's first change of frame builds the list.
    void Start() { ScenePopup(u"room_spopup").GotoFrame(1); }
    // Ids come back in list order, so comparing two results checks the order too. This member
    // hides the free function of the same name, which is why the tests write ::Listed for the
    // zones.
    std::vector<std::string> Listed(const FindListLocation& location) const
    {
        std::vector<std::string> ids;
        for (const auto& entry : location.GetEntries()) {
            ids.push_back(entry->m_ID.ToUtf8());
        }
        return ids;
    }
};

} // namespace

TEST_F(FindListLocationTest, TheListIsBuiltAtTheFirstFrameChangeAndShownWithTheItemsLeft)
{
    // Five zones compete for three places, so the test can't name the chosen ones and reads the
    // first id from the entries instead.
    ASSERT_TRUE(Load(Counted(LocationPuzzle("ArtGallery2", ::Listed({"vase", "lamp", "clock", "mask", "harp"})), 3, 3)));
    auto* gallery = PanelOf<ArtGallery2>("ArtGallery2");
    ASSERT_NE(gallery, nullptr);
    EXPECT_TRUE(gallery->GetEntries().empty());
    Start();
    ASSERT_EQ(gallery->GetEntries().size(), 3u);
    EXPECT_EQ(scene.m_ItemsToWin, 3u);
    EXPECT_EQ(Text("ArtGallery2_panel.count"), "3");
    const std::string first = gallery->GetEntries()[0]->m_ID.ToUtf8();
    EXPECT_EQ(Text("ArtGallery2_panel.list.findList0.text"), "The " + first);

    Click(Utf8ToWide(first).View().data());
    EXPECT_EQ(Text("ArtGallery2_panel.count"), "2");
    EXPECT_EQ(scene.m_ItemsToWin, 2u);
    // The found entry keeps its row, which moves to frame 1, while the count drops from 3 to 2.
    EXPECT_EQ(BoardChild("ArtGallery2_panel.list.findList0")->GetFrame(), 1u);
    // A reload shows the same list and count; a later frame change leaves it as it is.
    const std::vector<std::string> before = Listed(*gallery);
    Reload();
    // The panel is looked up afresh, so nothing depends on the old pointer outliving the reload.
    gallery = PanelOf<ArtGallery2>("ArtGallery2");
    ASSERT_NE(gallery, nullptr);
    Start();
    EXPECT_EQ(Listed(*gallery), before);
    EXPECT_EQ(Text("ArtGallery2_panel.count"), "2");
    EXPECT_EQ(Text("ArtGallery2_panel.list.findList0.text"), "The " + first);
    EXPECT_EQ(BoardChild("ArtGallery2_panel.list.findList0")->GetFrame(), 1u);
}

TEST_F(FindListLocationTest, TheGalleryWaitsForItsEscapeSceneAndWinsOnceEvenAfterAReload)
{
    scene.m_HasEscape = true;
    scene.m_EscapeInfo = std::make_unique<SceneInfo>(u"test_escape", u"test", 2);
    scene.m_EscapeInfo->m_Status = kSceneAvailable;
    ASSERT_TRUE(Load(Counted(LocationPuzzle("ArtGallery3", ::Listed({"vase", "lamp"}), "pictures_spopup"), 2, 2)));
    Start();
    Click(u"vase");
    Click(u"lamp");
    // Both items are found by now, so the unfinished escape scene is all that holds the win back.
    GetPuzzle()->CheckCompletion();
    EXPECT_EQ(Calls("WinScene"), 0);
    EXPECT_FALSE(PanelOf<ArtGallery3>("ArtGallery3")->WasWin());
    scene.m_EscapeInfo->m_Status = kSceneCompleted;
    // Completing the escape scene is followed by another check, which is where the win is made.
    GetPuzzle()->CheckCompletion();
    EXPECT_EQ(Calls("WinScene"), 1);
    EXPECT_EQ(ScenePopup(u"pictures_spopup").GetFrameIndex(), 1);
    Reload();
    EXPECT_TRUE(PanelOf<ArtGallery3>("ArtGallery3")->WasWin());
    GetPuzzle()->CheckCompletion();
    // The restored win flag keeps this check from calling WinScene again, while the pictures popup
    // still shows its won frame.
    EXPECT_EQ(Calls("WinScene"), 0);
    EXPECT_EQ(ScenePopup(u"pictures_spopup").GetFrameIndex(), 1);
}

TEST_F(FindListLocationTest, TamsinsRoomAlwaysListsTheBraceletAndWinsAtItsScenePopupsCheck)
{
    ASSERT_TRUE(Load(Counted(LocationPuzzle("TamsinsRoomCrisis",
                                            ::Listed({"veil", "H_1_Lucky_charm_bracelet", "ring", "shoe"}),
                                            "bride_things_spopup"),
                             2, 2)));
    auto* room = PanelOf<TamsinsRoomCrisis>("TamsinsRoomCrisis");
    ASSERT_NE(room, nullptr);
    Start();
    const std::vector<std::string> ids = Listed(*room);
    ASSERT_EQ(ids.size(), 2u);
    // Four zones share two places; exactly one match proves the bracelet is neither left out nor
    // listed twice.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "H_1_Lucky_charm_bracelet"), 1);
    for (const std::string& id : ids) {
        Click(Utf8ToWide(id).View().data());
    }
    // The find itself asks the scene popup's check, which wins once.
    EXPECT_EQ(Calls("WinScene"), 1);
    EXPECT_TRUE(room->WasWin());
}

TEST_F(FindListLocationTest, OnlyTheTheatresListLetsClicksThroughAndItWinsAtEveryCheck)
{
    ASSERT_TRUE(Load(Counted(LocationPuzzle("Theater3_loc", ::Listed({"mask"}), "Theater3_spopup"), 1, 1)));
    auto* theatre = PanelOf<Theater3_loc>("Theater3_loc");
    ASSERT_NE(theatre, nullptr);
    EXPECT_FALSE(theatre->EatsMouse(theatre->GetHandle()));
    Start();
    Click(u"mask");
    EXPECT_EQ(Calls("WinScene"), 1);
    GetPuzzle()->CheckCompletion();
    EXPECT_EQ(Calls("WinScene"), 1);

    // A second Load puts another location in place for contrast: this list keeps the mouse to
    // itself.
    ASSERT_TRUE(Load(Counted(LocationPuzzle("ArtGallery2", ::Listed({"mask"})), 1, 1)));
    auto* gallery = PanelOf<ArtGallery2>("ArtGallery2");
    ASSERT_NE(gallery, nullptr);
    EXPECT_TRUE(gallery->EatsMouse(gallery->GetHandle()));
}
