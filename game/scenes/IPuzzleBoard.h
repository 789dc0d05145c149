#pragma once

#include <cstdint>

#include "engine/core/String.h"

namespace KavellEngine {
class Instance_Movie;
}

namespace Petalwick {

class PopupActiveZone;
class ProfileInfo;
class PuzzleItem;
class SceneInfo;

// What a scene's adventure layer (its puzzle, popups, zones and their script) asks of the scene
// board that runs it. The board implements it; the layer holds its board only through this, so
// it can be read, saved and scripted over any board, a test's included.
class IPuzzleBoard {
public:
    virtual ~IPuzzleBoard() = default;

    // The board's movie: popups are its children, item pictures its descendants.
    virtual KavellEngine::Instance_Movie& GetBoardMovie() = 0;
    virtual SceneInfo* GetScene() const = 0;
    virtual ProfileInfo* GetProfile() const = 0;

    // The board plays (and no other state is asked for), or flies a hint.
    virtual bool IsPlaying() const = 0;
    virtual bool IsPlayingOrFlyingHint() const = 0;
    // Two play steps have run since set-up, so popups take presses.
    virtual bool IsInputReady() const = 0;
    // The scene's set-up has finished: the locations' logic may complete the scene.
    virtual bool IsSceneSetUp() const = 0;

    // The bookkeeping of presses and misses.
    virtual bool HasFoundThisPress() const = 0;
    // A popup took the press: no miss is pending and the board knows the popup was pressed.
    virtual void OnPopupPressed() = 0;
    virtual void ArmMissCounting() = 0;
    virtual void RecordMiss(float x, float y) = 0;
    virtual void OnUsefulClick() = 0;
    // The penalty of rapid clicking on nothing, for the games that count such clicks themselves.
    virtual void ApplyMissClickPenalty() = 0;

    // The inventory item the cursor holds, and where it came from.
    virtual PuzzleItem* GetHeldItem() const = 0;
    virtual void ClearHeldItem() = 0;
    // An inventory item starts to be dragged (null: nothing is).
    virtual void SetHeldItem(PuzzleItem* item) = 0;
    // The held item (or the one given) goes back; with keepTaken the zone it came from stays off.
    virtual void ReturnHeldItem(PuzzleItem* item, bool keepTaken) = 0;
    virtual void PickUpItem(PuzzleItem& item, PopupActiveZone* zone) = 0;
    // The picture of the item, or none, follows the cursor.
    virtual void SetCursorItem(PuzzleItem* item) = 0;

    // The board's find-list item that stands for a popup zone: whether the list would take it
    // now, and taking it (false when there is no such item).
    virtual bool IsZoneItemWanted(const KavellEngine::String& zoneId) = 0;
    virtual bool CommitZoneItem(const KavellEngine::String& zoneId) = 0;

    // The scene's course.
    virtual void WinScene() = 0;
    virtual void GotoEscapeScene() = 0;
    virtual void CheckWin() = 0;
    // Money: a signed amount added to the profile's, which never goes below 0.
    virtual void AddCredits(int32_t amount, bool withEffect, bool refreshPanel) = 0;
    // One more test of the reminder rule in this visit of the scene; the count so far.
    virtual int32_t CountRemindTest() = 0;
    // A hint flies to a zone inside a popup; the hint is spent as the board's own hints are.
    virtual void StartPuzzleHint(PopupActiveZone& zone) = 0;
    virtual void HideLuckyDice() = 0;
    virtual void HideCoupons() = 0;
    // The zone "click_phone" skips its first glints of a visit; true while it does.
    virtual bool SkipPhoneGlint() = 0;

    // Screens the board opens and hears.
    virtual void ShowMessageScreen(const KavellEngine::String& name) = 0;
    virtual void ShowDialog(const KavellEngine::String& name, bool pause) = 0;
    virtual bool ShowBalloonOnce(const KavellEngine::String& name, int32_t x, int32_t y, int32_t openDelay) = 0;
    // The same also while the profile has turned balloons off: for a screen that asks before
    // something is paid.
    virtual bool ShowBalloonOnceDespiteSwitch(const KavellEngine::String& name, int32_t x, int32_t y,
                                              int32_t openDelay) = 0;

    // The board's ambient sounds ("Ambient\<name>.ini").
    virtual void AddAmbient(const KavellEngine::String& name, bool startNow) = 0;
    virtual void RemoveAmbient(const KavellEngine::String& name) = 0;

    // The side panel of the scene.
    virtual void SetPanelMessagesEnabled(bool enabled) = 0;
    virtual void RefreshPanelMessageArea() = 0;
    virtual void UpdatePanelHelpButtons() = 0;
    virtual bool ShowPanelMessage(const KavellEngine::String& text1, const KavellEngine::String& text2,
                                  bool timed) = 0;
    virtual void AddPanelItem(PuzzleItem& item) = 0;
    virtual void RemovePanelItem(PuzzleItem& item) = 0;
    // Whether the inventory has a free cell that the scene allows.
    virtual bool HasInventoryRoom() = 0;
    // A modal popup panel takes the side panel's input while it is shown.
    virtual void SetPanelInteractive(bool interactive) = 0;
    // The side panel stays above the popups.
    virtual void RaisePanel() = 0;
};

} // namespace Petalwick
