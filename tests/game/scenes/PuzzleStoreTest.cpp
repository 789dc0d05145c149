/*
 * Checks that a scene's puzzle survives a trip through a real profile store. Each test writes a
 * puzzle file, enters the scene, changes the puzzle, saves and reopens the store, then enters
 * again and looks for the changes. Before the second entry the file is replaced by an empty
 * puzzle, so whatever is still there must have come from the save.
 */
#include <gtest/gtest.h>

#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/PopupFrame.h"
#include "game/scenes/PopupActionScript.h"
#include "game/scenes/PopupPanel.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/Locations.h"
#include "tests/game/scenes/PuzzleFixture.h"
#include "tests/game/scenes/RecordingPanel.h"
#include "tests/game/shell/ProfileStoreFixture.h"

using namespace KavellEngine;
using namespace Petalwick;

namespace {

// The scene "test_scene" of a profile in a real profile store, played on the puzzle world's
// board.
class PuzzleStoreTest : public PetalwickTest::ProfileStoreFixture, public PetalwickTest::PuzzleWorld {
protected:
    void SetUp() override
    {
        ProfileStoreFixture::SetUp();
        SetUpWorld();
        Locations map;
        Location* gallery = map.AddLocation(std::make_unique<Location>(u"Gallery", 5, u"gallery_view"));
        gallery->AddScene(std::make_unique<SceneInfo>(u"test_scene", u"test", 1));
        manager->CreateProfile(u"Ann");
        IProfile& profile = *manager->GetCurrentProfile();
        // The profile gets a clone because `map` ends with this method; from here on the scene
        // must be reached through StoredScene(), not through `gallery`.
        profile.m_ProfileInfos.push_back(map.Clone());
        profile.m_ProfileInfos.push_back(std::make_unique<ProfileInfo>());
    }
    void TearDown() override
    {
        // The puzzle belongs to the profile's scene and not to the board, so it has to let go of
        // the board before TearDownWorld() takes the world down. The store goes last, in the
        // reverse order of SetUp().
        if (SceneInfo* stored = StoredScene()) {
            if (IScenePuzzle* puzzle = stored->GetPuzzle()) {
                puzzle->ReleaseBoard();
            }
        }
        TearDownWorld();
        ProfileStoreFixture::TearDown();
    }
    SceneInfo* StoredScene() const
    {
        Locations* locations = GetCurrentProfileLocations();
        Location* gallery = locations ? locations->FindByNumber(5) : nullptr;
        return gallery ? gallery->FindScene(u"test_scene") : nullptr;
    }
    // The profile's scene, played on a new board.
    Puzzle& Enter()
    {
        NewBoard();
        SceneInfo& stored = *StoredScene();
        // The board plays the profile's scene instead of the world's own `scene` member.
        // GetPuzzle() reads that member, so tests use the puzzle returned here.
        board->scene = &stored;
        EXPECT_TRUE(stored.LoadPuzzle(*board));
        // One step delivers the ready events of the new board before the popups are initialized.
        Step();
        Puzzle& puzzle = *Puzzle::Of(stored);
        puzzle.InitializePopups();
        return puzzle;
    }
};

} // namespace

TEST_F(PuzzleStoreTest, APuzzleIsSavedInItsSceneAndTheNextVisitContinuesFromIt)
{
    PutPuzzleFile(PetalwickTest::kSamplePuzzle);
    Puzzle& first = Enter();
    first.OpenPopup(u"closeup_popup");
    first.FindActiveZone(u"key", true)->Click();
    first.FindPopup(u"closeup_popup")->GotoFrame(3);
    ASSERT_TRUE(manager->Save());
    const std::string stored = StoredText();
    // An opening tag means the element has content; a scene without a puzzle writes the
    // self-closed form looked for further down.
    EXPECT_NE(stored.find("<m_Puzzle>"), std::string::npos);
    EXPECT_NE(stored.find("<PUZZLE name=\"test\""), std::string::npos);

    Reopen();
    ASSERT_NE(StoredScene(), nullptr);
    ASSERT_NE(StoredScene()->GetPuzzle(), nullptr);
    // Not the file: the scene's own state, with what the player did.
    PutPuzzleFile("<PUZZLE/>");
    Puzzle& second = Enter();
    Popup& closeup = *second.FindPopup(u"closeup_popup");
    EXPECT_EQ(closeup.GetFrameIndex(), 3);
    // Index and number differ: the popup stands at index 3 of its frames, and that frame's own
    // number is 5.
    EXPECT_EQ(closeup.GetCurrentFrame()->GetNumber(), 5u);
    PopupActiveZone* key = closeup.GetFrames()[0]->FindZone(u"key");
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->IsDisabled());
    EXPECT_TRUE(key->GetActions()[0]->m_Complete);

    // A won scene is written without its puzzle, and the visit after reads the file again.
    StoredScene()->ForgetPuzzle();
    ASSERT_TRUE(manager->Save());
    EXPECT_NE(StoredText().find("<m_Puzzle/>"), std::string::npos);
    Reopen();
    // The file last written is the empty puzzle, so having no popups shows that it was read.
    EXPECT_TRUE(Enter().GetAllPopups().empty());
}

TEST_F(PuzzleStoreTest, APopupPanelKeepsItsStateThroughTheProfileStore)
{
    // The panel definitions must be in the library before Enter(), after which the board is
    // expected to hold "note_panel".
    ASSERT_TRUE(PetalwickTest::LoadPanelDefinitions(*ui.GetDefinitionLibrary(), data.cache));
    PutPuzzleFile(R"(<PUZZLE name="panel"><POPUP id="closeup_popup" external="true" frame="1"><FRAME number="1"/>
        <POPUP_PANEL name="note_panel" change_ispy_panel_list_active="true"/></POPUP></PUZZLE>)");
    Puzzle& first = Enter();
    auto* note = dynamic_cast<PetalwickTest::RecordingPanel*>(BoardChild("note_panel"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->IsModal());
    // Two rounds of opening and closing give the count of 2 that is expected after the reopening.
    for (int visit = 0; visit < 2; ++visit) {
        first.OpenPopup(u"closeup_popup");
        first.FindPopup(u"closeup_popup")->Close();
    }
    PopupAction hide;
    hide.SetEvent(u"hide_panel");
    ExecutePopupAction(hide, nullptr, first.FindPopup(u"closeup_popup"));
    ASSERT_TRUE(manager->Save());

    Reopen();
    PutPuzzleFile("<PUZZLE/>");
    Puzzle& second = Enter();
    // Enter() made a new board, so the panel is looked up again; the popup must point to this new
    // movie, not the one from the first visit.
    note = dynamic_cast<PetalwickTest::RecordingPanel*>(BoardChild("note_panel"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(second.FindPopup(u"closeup_popup")->GetPanel(), note);
    EXPECT_EQ(note->visits, 2);
    EXPECT_TRUE(note->IsHidden());
    EXPECT_FALSE(note->GetVisible());
    // Only the name and the hidden flag come back with the members: the panel is modal no more.
    EXPECT_FALSE(note->IsModal());
}
