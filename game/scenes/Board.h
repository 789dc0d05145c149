#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/IConsoleHandler.h"
#include "engine/effects/Instance_Effect.h"
#include "engine/scene/Panel.h"
#include "engine/scene/StateMachine.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/shell/BezierPath.h"
#include "game/shell/ISceneBoard.h"
#include "game/shell/SceneInfo.h"

namespace KavellEngine {
class Screen;
class XmlNode;
}

namespace Petalwick {

class GamePanel;
class ICasinoGame;
class IShopPanel;
class Item;
class LevelInfo;
class LightSpot;
class PopupActiveZone;
class ProfileInfo;
class Puzzle;
class aAmbientSoundSystem;

// The hidden-object scene while it is on screen: one movie built from the definition named
// after the scene's package, with the scene picture and its item movies, the side panel chosen
// by the scene's type, the sparkles of found items, the scene's ambient sounds and the "board."
// console commands. The game makes one board per visit of a scene and steps it until it closes;
// the board reads its items from "Levels\<package>.xml", chooses the find list, takes the
// player's clicks, runs the level's clock and, once everything is found, completes the scene.
//
// A board never closes itself in the middle of its own step: a switch asked for then (to the
// map, into the escape scene or back, a restart) waits for the end of the step, and a board that
// is closing takes no more wins or switches.
class Board : public KavellEngine::Panel,
              public KavellEngine::StateMachine,
              public KavellEngine::IConsoleHandler,
              public KavellEngine::EffectDeathEventHandler,
              public ISceneBoard,
              public IPuzzleBoard {
    KAVELL_DECLARE_INSTANCE_CLASS(Board)

    enum BoardState : int32_t {
        kStart = 0,
        kPopupsLoading = 1,
        kPlaying = 2,
        kPaused = 3,
        kHintFlight = 4,
        kWon = 6,
        kLost = 7,
    };
    // Board-local x left of which the side panel takes the clicks.
    static constexpr float kSceneLeft = 180.0f;
    // Seconds of doing nothing before the idle help speaks up.
    static constexpr float kIdleHelpSeconds = 16.0f;
    static constexpr float kStepSeconds = 1.0f / 60.0f;
    // Play steps after set-up until the panel's top animation stops.
    static constexpr int32_t kTopAnimationFrames = 300;
    // Where a balloon given no position opens.
    static constexpr int32_t kDefaultBalloonPosition = 160;

    Board();
    ~Board() override;

    void Init(const KavellEngine::String& name) override;
    // Asks nothing; kept for scripts that call it.
    virtual int32_t Query() { return 0; }

    // ISceneBoard
    void SetMapScreen(MapScreen* map) override { m_MapScreen = map; }
    bool SetScene(SceneInfo& scene, int32_t entryMode) override;
    void Update() override;
    void CloseScene(bool keepState) override;
    void DropDraggedItem() override { DropHeldItem(); }
    bool IsInPausedState() const override { return GetState() == kPaused; }
    void SetPopupsPaused(bool paused) override;
    void Pause() override;
    void Resume() override;
    bool IsWonOrWinning() const override { return GetState() == kWon || GetPendingState() == kWon; }
    void OnMessageScreenClosed() override;
    bool IsTwentyOneGameOpen() const override;
    bool IsPerfectMatchGameOpen() const override;
    void OnUsefulClick() override;
    void ResetIdleTimer() override;
    void SetGlintTimer(float seconds) override { m_GlintTimer = seconds; }
    void UpdateRelaxedMode() override;
    KavellEngine::Instance_Movie& GetBoardMovie() override { return *this; }

    // Completes the scene; ignored once the board is closing or the scene is lost or won.
    void WinScene() override;
    // Adds a signed amount to the profile's money, which never goes below 0.
    void AddCredits(int32_t amount, bool withEffect, bool refreshPanel);
    void GotoEscapeScene() override;
    void ReturnFromEscapeScene();
    // The level starts over from where it began, and the map comes back.
    void RestartLevel();
    // The win test, when all is found or the puzzle's conditions hold.
    void CheckWin() override;

    // Ambient sound files of the scene ("Ambient\<name>.ini"), by name; an empty name is every one.
    bool LoadSceneAmbient(const KavellEngine::String& name, bool startNow);
    void StartAmbient(const KavellEngine::String& name);
    void StopAmbient(const KavellEngine::String& name);
    void RemoveAmbient(const KavellEngine::String& name) override;
    void UpdateAmbients();
    void DeleteAmbients();

    // The items of the scene, in the order of the item file.
    const std::vector<std::unique_ptr<Item>>& GetItems() const { return m_Items; }
    Item* FindItemByInstanceName(const KavellEngine::String& name) const;
    Item* FindItemByZoneId(const KavellEngine::String& id) const;

    // The click road: a left press in the scene takes the topmost wanted item under it.
    void OnSceneClick();
    // Whether the item may be found now, and with commit marks it on the list.
    bool MatchFindList(Item& item, bool commit);
    bool IsItemWanted(Item& item) const;
    void RecordMiss(float x, float y) override;
    // Lucky dice and coupons count and pay for themselves with the scene's hints and coupons.
    void OnLuckyDiceFound(const KavellEngine::String& instanceName);
    void OnCouponFound(Item& item, const KavellEngine::String& instanceName);
    // A hint flies to an item of the list; the panel's hint button and "board.playhint" ask for it.
    void PlayHint();
    // Panic skips the scene: the panel's panic button asks first, the dialog's OK confirms.
    void AskPanic();
    void DoPanic();
    // The scene goes on without a help button.
    void RemoveHelpButton();
    // Rewards and penalties of phone calls: wanted items found at once, or more items to find.
    void AutoFindItems(int32_t count);
    void AddExtraItems(int32_t count);
    // A found coupon flies to the money counter, which shows the money once it arrives.
    void StartCouponFlight(float x, float y);
    void UpdateCouponFlight();
    // Three quick misses cost time, or money in relaxed mode.
    void ApplyMissClickPenalty() override;

    // Screens the board opens are heard by it. A balloon given no position opens at (160, 160);
    // with pause the board waits in its paused state until the screen's button resumes it.
    KavellEngine::Screen* OpenScreen(const KavellEngine::String& name, int32_t x, int32_t y, int32_t openDelay,
                                     bool pause);
    KavellEngine::Screen* ShowScreen(const KavellEngine::String& name, bool pause) override;
    // A tutorial balloon, once per profile and only while the scene plays undisturbed.
    bool ShowBalloonOnce(const KavellEngine::String& name, int32_t x, int32_t y, int32_t openDelay,
                         bool respectSwitch);
    // The same while the profile wants balloons.
    bool ShowBalloonOnce(const KavellEngine::String& name, int32_t x, int32_t y, int32_t openDelay) override
    {
        return ShowBalloonOnce(name, x, y, openDelay, true);
    }
    bool ShowBalloonOnceDespiteSwitch(const KavellEngine::String& name, int32_t x, int32_t y, int32_t openDelay) override
    {
        return ShowBalloonOnce(name, x, y, openDelay, false);
    }
    bool ShowBalloonAt(const KavellEngine::String& name, int32_t x, int32_t y);
    // A phone call or a letter of the scene, with pause; counted until its button closes it.
    void ShowMessageScreen(const KavellEngine::String& name) override;
    void OnDialogClosed(KavellEngine::Button& button);
    bool IsGameScreenShown() const;
    void ShowEntryBalloons();

    // The picture that follows the pointer (a puzzle item held over the scene); an empty id ends it.
    void SetCursorItem(const KavellEngine::String& id, const KavellEngine::WeakHandle& picture);

    SceneInfo* GetScene() const override { return m_Scene; }
    // The scene's puzzle in use, or null.
    Puzzle* GetPuzzle() const;
    GamePanel* GetPanel() const;
    MapScreen* GetMapScreen() const { return m_MapScreen; }
    int32_t GetEntryMode() const { return m_EntryMode; }
    bool IsSceneSetUp() const { return m_SceneSetUp; }
    bool IsInputReady() const override { return m_InputReady; }
    bool IsClosing() const { return m_Closing; }
    int32_t GetOpenDialogs() const { return m_OpenDialogs; }
    float GetIdleTimer() const { return m_IdleTimer; }
    float GetGlintTimer() const { return m_GlintTimer; }
    int32_t GetActions() const { return m_Actions; }
    int32_t GetRapidMisses() const { return m_RapidMisses; }
    int32_t GetSingleMisses() const { return m_SingleMisses; }
    float GetMissTimer() const { return m_MissTimer; }
    Item* GetHintTarget() const { return m_HintTarget; }
    // The popup zone a flight goes to: the one showing a find inside a popup (or opening its
    // popup), or the one the puzzle's own hint chose.
    const PopupActiveZone* GetHintZone() const { return m_HintZone ? m_HintZone : m_PuzzleHintZone; }
    // The path of a hint sprite (0 or 1) while it flies.
    const BezierPath* GetHintPath(size_t sprite) const;
    bool IsCouponFlying() const { return m_CouponPath.has_value(); }
    KavellEngine::Instance_Movie* GetParticleLayer() const;

    // The items of an item file's document: one per "Item" element with a movie, in order; the
    // reading stops at an element that lacks "id", "name" or "difficulty".
    void ReadSceneItems(const KavellEngine::XmlNode& root);
    // The find list of a first visit, the entries of each item taken, and their shown names.
    void BuildFindList();
    void AddToFindList(Item& item);
    void PrepareEntryNames(int32_t mode);
    void ClearTranslatedNames();
    void ReconfigureItemList();

    // IPuzzleBoard: the rest of what the scene's puzzle asks of the board (BoardPuzzle.cpp).
    ProfileInfo* GetProfile() const override;
    bool IsPlaying() const override;
    bool IsPlayingOrFlyingHint() const override;
    bool HasFoundThisPress() const override { return m_FoundThisPress; }
    void OnPopupPressed() override;
    void ArmMissCounting() override { m_MissArmed = true; }
    PuzzleItem* GetHeldItem() const override { return m_HeldItem; }
    void ClearHeldItem() override { m_HeldItem = nullptr; }
    void ReturnHeldItem(PuzzleItem* item, bool keepTaken) override;
    void PickUpItem(PuzzleItem& item, PopupActiveZone* zone) override;
    void SetCursorItem(PuzzleItem* item) override;
    bool IsZoneItemWanted(const KavellEngine::String& zoneId) override;
    bool CommitZoneItem(const KavellEngine::String& zoneId) override;
    void StartPuzzleHint(PopupActiveZone& zone) override;
    void HideLuckyDice() override;
    void HideCoupons() override;
    bool SkipPhoneGlint() override;
    void ShowDialog(const KavellEngine::String& name, bool pause) override { ShowScreen(name, pause); }
    void AddAmbient(const KavellEngine::String& name, bool startNow) override { LoadSceneAmbient(name, startNow); }
    void SetPanelMessagesEnabled(bool enabled) override;
    void RefreshPanelMessageArea() override;
    void UpdatePanelHelpButtons() override;
    bool ShowPanelMessage(const KavellEngine::String& text1, const KavellEngine::String& text2, bool timed) override;
    void AddPanelItem(PuzzleItem& item) override;
    void RemovePanelItem(PuzzleItem& item) override;
    void RaisePanel() override;
    // The inventory's and the location panels' side of the board (BoardInventory.cpp).
    void SetHeldItem(PuzzleItem* item) override;
    int32_t CountRemindTest() override;
    void SetPanelInteractive(bool interactive) override;
    bool HasInventoryRoom() override;

    // IInstanceEventHandler
    void OnReady(const KavellEngine::WeakHandle&) override {}
    void OnMouseDown(const KavellEngine::WeakHandle& handle, int32_t button) override;
    void OnMouseUp(const KavellEngine::WeakHandle& handle, int32_t button) override;
    void OnMouseUpOutside(const KavellEngine::WeakHandle& handle, int32_t button) override;
    void OnUpdate(const KavellEngine::WeakHandle& handle) override;
    // ButtonListener: every screen the board opens.
    void OnButtonClicked(KavellEngine::Button* button) override;
    // IConsoleHandler: the "board." commands.
    void OnCommand(const KavellEngine::StringList& args) override;
    // EffectDeathEventHandler: the hearts at the end of a hint.
    void OnEffectDeath(KavellEngine::Instance_Effect& effect) override;

protected:
    void OnEnterState(int32_t state) override;
    void OnExitState(int32_t state) override;
    void OnUpdateState(int32_t state) override;

private:
    enum class Switch { kNone, kToMap, kIntoEscape, kBackFromEscape, kRestart };

    // Set-up: the panel, then the puzzle, then the items and the find list.
    bool CreatePanel();
    void StartPuzzleLoad();
    bool IsPuzzleReady() const;
    void SetUpScene();
    void LoadSceneItems();
    std::unique_ptr<Item> MakeItem(const KavellEngine::String& id);
    void CreateSprites();
    void ChooseLuckyDice();
    void ChooseCoupons();
    void RemoveFoundItems();
    void ChooseSpecialItems(bool (Item::*isKind)() const, FindList& list, size_t keep);
    void RemoveUnlistedSpecialItems(bool (Item::*isKind)() const, const FindList& list);

    // The play loop.
    void PlayStep();
    void CountTopAnimation();
    void CountRealTime();
    void RunIdleHelp();
    void OfferAboutBalloons();
    void GlintScenePopups();
    void OnMissClick(float x, float y);
    // A counted miss that does not yet cost anything.
    void OnRapidMiss();
    // The item of the first entry the list still wants, or null.
    Item* FindFirstWantedItem() const;
    // A hint may start while the level has a charge and no flight is on its way.
    bool CanStartHint() const;
    void SpendHintCharge();
    // The hint's flight: two dice from the panel to the target, then hearts over it.
    void EnterHintFlight();
    void StepHintFlight();
    void LeaveHintFlight();
    bool FindHintTargets(KavellEngine::Point2& first, KavellEngine::Point2& second);
    KavellEngine::Point2 HintEndPoint(KavellEngine::Point2 lastPoint);
    // Where the instance's parent places it, in the board's coordinates.
    KavellEngine::Point2 PositionOnBoard(KavellEngine::Instance_Base& instance);
    void EnterWon();
    void EnterLost();
    bool DropHeldItem();
    void FollowCursorItem();
    bool IsTimeStopped() const;

    // Board switches, made at once or at the end of the running step.
    void RequestSwitch(Switch change);
    void MakeSwitch(Switch change);
    void SwitchToEscape();
    void SwitchBackFromEscape();
    void CloseGameScreens();
    void RemoveRootEffects();
    void UnregisterCommands();

    LevelInfo* GetLevel() const;
    bool IsCASScene() const;
    // Whether the popup of that id is open in the casino's table scene.
    bool IsCasinoGameOpen(const char16_t* popupId) const;
    // The popups loaded: they are made ready for the scene, which may then be set up.
    void InitializePuzzle();
    // The puzzle's part of a play step: its rules of the event group, the glint countdown.
    void StepPuzzle();
    // The board is going: the puzzle keeps what its popups hold.
    void ReleasePuzzle();
    // The table game of that name in the casino popup of that id, or null.
    ICasinoGame* FindCasinoGame(const char16_t* popupId, const char16_t* gameName) const;
    // The answer to a dialog of the casino or of one of its table games; false when it is neither.
    bool AnswerCasinoScreen(KavellEngine::Screen& screen, bool ok);
    // Items hidden in the popups' current frames, when the scene hides finds there.
    void CreatePopupItems();
    // What the player was carrying goes back into the inventory.
    void RestoreInventory();
    void PlaySound(const char16_t* name) const;

    // The board's dialogs: the buttons that the table answers by their own name, then by the
    // name of their screen.
    bool OnOwnNamedButton(KavellEngine::Button& button, const KavellEngine::String& screenName);
    bool OnScreenButton(KavellEngine::Button& button, KavellEngine::Screen& screen, const KavellEngine::String& screenName);
    void CloseAndResume(KavellEngine::Screen& screen);
    // The scene popup of that id goes to its next frame; nothing without it.
    void NextFrameOfScenePopup(const char16_t* id);
    // The casino table's part of a panic; nothing outside the casino's scenes.
    void PanicInCasino();
    // The reception's rows of the table (BoardShop.cpp); false for other buttons.
    bool OnShopButton(KavellEngine::Button& button, KavellEngine::Screen* screen, const KavellEngine::String& screenName);
    // The wedding begins: the panel's way out closes, the march plays, the fireworks bought go off.
    void StartWeddingOnConfirm();
    // The side panel as the shop's, or null outside a shop scene.
    IShopPanel* GetShopPanel() const;

    SceneInfo* m_Scene = nullptr;
    std::vector<std::unique_ptr<Item>> m_Items;
    FindList m_FindListCopies;
    KavellEngine::WeakHandle m_ParticleLayer;
    KavellEngine::WeakHandle m_Panel;
    MapScreen* m_MapScreen = nullptr;
    std::vector<KavellEngine::WeakHandle> m_HintSprites;
    std::vector<KavellEngine::WeakHandle> m_CouponSprites;
    Item* m_HintTarget = nullptr;
    PopupActiveZone* m_HintZone = nullptr;
    PopupActiveZone* m_PuzzleHintZone = nullptr;
    std::array<std::optional<BezierPath>, 2> m_HintPaths;
    int32_t m_HintFrames = 0;
    std::optional<BezierPath> m_CouponPath;
    int32_t m_CouponFrames = 0;
    KavellEngine::String m_CursorItemId;
    KavellEngine::WeakHandle m_CursorItem;
    std::unique_ptr<LightSpot> m_LightSpot;
    int32_t m_LastLightX = -1;
    int32_t m_LastLightY = -1;
    float m_LastMissX = 0.0f;
    float m_LastMissY = 0.0f;
    float m_MissTimer = 0.0f;
    int32_t m_RapidMisses = 0;
    int32_t m_SingleMisses = 0;
    int32_t m_PendingMiss = -1;
    float m_PendingMissX = 0.0f;
    float m_PendingMissY = 0.0f;
    bool m_MissArmed = true;
    bool m_PopupPressed = false;
    // The inventory item the cursor holds and the popup zone it was taken from.
    PuzzleItem* m_HeldItem = nullptr;
    PopupActiveZone* m_TakenZone = nullptr;
    bool m_FoundThisPress = false;
    float m_GlintTimer = kGlintSeconds;
    float m_IdleTimer = 0.0f;
    int32_t m_EntryMode = kFromMap;
    std::map<KavellEngine::String, std::unique_ptr<aAmbientSoundSystem>> m_Ambients;
    int32_t m_PausedFrom = kPlaying;
    bool m_OrderedBalloonShown = false;
    bool m_JumbledBalloonShown = false;
    bool m_CrisisBalloonShown = false;
    bool m_SceneSetUp = false;
    bool m_CompleteMessageShown = false;
    KavellEngine::WeakHandle m_CompleteMessage;
    int32_t m_OpenDialogs = 0;
    int32_t m_Actions = 0;
    int32_t m_TopAnimationFrames = kTopAnimationFrames;
    int32_t m_InputDelay = 2;
    bool m_InputReady = false;
    int32_t m_PhoneClicksLeft = 3;
    int32_t m_RemindTests = 0;
    int32_t m_RealTimeFrames = 0;
    bool m_AlbumShown = false;
    bool m_CommandsRegistered = false;
    // A step is running, a switch waits for its end, and the board is on its way out.
    bool m_Stepping = false;
    Switch m_PendingSwitch = Switch::kNone;
    bool m_Closing = false;
};

// The face a phone popup shows when it rings: 1, 2 or 3 for the scenes' callers, 0 otherwise.
int32_t GetPhoneKind(const KavellEngine::String& name);

} // namespace Petalwick
