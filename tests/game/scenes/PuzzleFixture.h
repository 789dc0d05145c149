#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Logger.h"
#include "engine/core/XmlNode.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/UserInterface.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Popup.h"
#include "game/scenes/Puzzle.h"
#include "game/shell/ProfileInfo.h"
#include "game/shell/SceneInfo.h"
#include "tests/engine/scene/SceneTestTree.h"
#include "tests/game/shell/GameDataFiles.h"

namespace Petalwick {
class PuzzlePanel;
}

namespace PetalwickTest {

// A board movie that writes down what the adventure layer asks of it, one line a call.
class RecordingBoard : public KavellEngine::Instance_Movie, public Petalwick::IPuzzleBoard {
    KAVELL_DECLARE_INSTANCE_CLASS(RecordingBoard)

    KavellEngine::Instance_Movie& GetBoardMovie() override { return *this; }
    Petalwick::SceneInfo* GetScene() const override { return scene; }
    Petalwick::ProfileInfo* GetProfile() const override { return profile; }
    bool IsPlaying() const override { return playing; }
    bool IsPlayingOrFlyingHint() const override { return playing; }
    bool IsInputReady() const override { return inputReady; }
    bool IsSceneSetUp() const override { return sceneSetUp; }
    bool HasFoundThisPress() const override { return foundThisPress; }
    void OnPopupPressed() override { Log("PopupPressed"); }
    void ArmMissCounting() override { Log("ArmMiss"); }
    void RecordMiss(float x, float y) override { Log("Miss " + std::to_string(int(x)) + "," + std::to_string(int(y))); }
    void ApplyMissClickPenalty() override { Log("MissPenalty"); }
    void OnUsefulClick() override { Log("Useful"); }
    Petalwick::PuzzleItem* GetHeldItem() const override { return heldItem; }
    void ClearHeldItem() override { heldItem = nullptr; }
    void SetHeldItem(Petalwick::PuzzleItem* item) override { heldItem = item; }
    void ReturnHeldItem(Petalwick::PuzzleItem*, bool keepTaken) override { Log(keepTaken ? "Return kept" : "Return"); }
    void PickUpItem(Petalwick::PuzzleItem& item, Petalwick::PopupActiveZone*) override;
    void SetCursorItem(Petalwick::PuzzleItem* item) override;
    bool IsZoneItemWanted(const KavellEngine::String& zoneId) override;
    bool CommitZoneItem(const KavellEngine::String& zoneId) override;
    void WinScene() override { Log("WinScene"); }
    void GotoEscapeScene() override { Log("GotoEscape"); }
    void CheckWin() override { Log("CheckWin"); }
    void AddCredits(int32_t amount, bool withEffect, bool refreshPanel) override;
    int32_t CountRemindTest() override { return ++remindTests; }
    void StartPuzzleHint(Petalwick::PopupActiveZone& zone) override;
    void HideLuckyDice() override { Log("HideLuckyDice"); }
    void HideCoupons() override { Log("HideCoupons"); }
    bool SkipPhoneGlint() override;
    void ShowMessageScreen(const KavellEngine::String& name) override { Log("MessageScreen " + name.ToUtf8()); }
    void ShowDialog(const KavellEngine::String& name, bool pause) override;
    bool ShowBalloonOnce(const KavellEngine::String& name, int32_t x, int32_t y, int32_t openDelay) override;
    bool ShowBalloonOnceDespiteSwitch(const KavellEngine::String& name, int32_t x, int32_t y, int32_t openDelay) override;
    void AddAmbient(const KavellEngine::String& name, bool startNow) override;
    void RemoveAmbient(const KavellEngine::String& name) override { Log("RemoveAmbient " + name.ToUtf8()); }
    void SetPanelMessagesEnabled(bool enabled) override;
    void RefreshPanelMessageArea() override { Log("RefreshMessageArea"); }
    void UpdatePanelHelpButtons() override { Log("UpdateHelpButtons"); }
    bool ShowPanelMessage(const KavellEngine::String& text1, const KavellEngine::String& text2, bool timed) override;
    void AddPanelItem(Petalwick::PuzzleItem& item) override;
    void RemovePanelItem(Petalwick::PuzzleItem& item) override;
    void RaisePanel() override { Log("RaisePanel"); }
    void SetPanelInteractive(bool interactive) override { panelInteractive = interactive; }
    bool HasInventoryRoom() override;

    void Log(const std::string& line) { calls.push_back(line); }
    std::vector<std::string> TakeCalls();

    std::vector<std::string> calls;
    Petalwick::SceneInfo* scene = nullptr;
    Petalwick::ProfileInfo* profile = nullptr;
    bool playing = true;
    bool inputReady = true;
    bool sceneSetUp = false;
    bool foundThisPress = false;
    Petalwick::PuzzleItem* heldItem = nullptr;
    // Zone ids whose board item the find list wants.
    std::vector<std::string> wantedZones;
    int32_t phoneGlintsToSkip = 3;
    bool messagesEnabled = false;
    bool panelInteractive = true;
    bool inventoryRoom = true;
    // The inventory the board's items go to, when a test has one.
    Petalwick::PuzzlePanel* sidePanel = nullptr;
    int32_t remindTests = 0;
    std::string shownMessage;
};

// The adventure layer of a scene "test_scene" over a recording board: a user interface with a
// small library of popups (all of them 1024 x 768 apart from their zones), the scene's data
// folder for its puzzle file, and a profile record for the story flags.
class PuzzleWorld {
public:
    void SetUpWorld();
    void TearDownWorld();

    // Writes the scene's puzzle file, which the next read then takes instead of the cached one.
    void PutPuzzleFile(const std::string& puzzleXml);
    // Writes the scene's puzzle file and loads it as the scene's first visit does.
    bool LoadFile(const std::string& puzzleXml);
    Petalwick::Puzzle* GetPuzzle() const { return Petalwick::Puzzle::Of(scene); }
    // A new board for the next visit of the scene; the old one goes.
    void NewBoard();
    // Ready events and one step of the tree.
    void Step(int steps = 1);
    // The puzzle's save form as text.
    std::string SavedText();
    // Moves the pointer to a point of the screen.
    void PointAt(int x, int y) { ui.OnMouseMove(x, y); }
    // Gives a movie below the board a box of its own (a leaf of that size at its origin).
    void GiveBox(const std::string& path, float width, float height);
    KavellEngine::Instance_Movie* BoardChild(const std::string& path) const;

    // The last line of the log tells why a load failed.
    KavellEngine::Logger logger;
    KavellTest::CallLog log;
    KavellTest::SoundLoggingInterface ui{log};
    GameDataFiles data;
    Petalwick::SceneInfo scene{u"test_scene", u"test", 1};
    Petalwick::ProfileInfo profile;
    RecordingBoard* board = nullptr;
};

class PuzzleFixture : public ::testing::Test, public PuzzleWorld {
protected:
    void SetUp() override { SetUpWorld(); }
    void TearDown() override { TearDownWorld(); }
};

// One popup of each kind with a few zones, the close-up with a frame run, and the definitions
// of every item kind; the board holds the close-up "drawer_popup" itself.
extern const char* const kSamplePuzzle;

} // namespace PetalwickTest
