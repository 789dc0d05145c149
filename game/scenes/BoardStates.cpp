// The board's states and its play loop: the per-step order, the level clock and the real-time
// clock, the win test, the pause, the help that speaks up when the player does nothing, the
// balloons on entering a scene and the picture that follows the pointer.
#include "game/scenes/Board.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Button.h"
#include "engine/scene/Screen.h"
#include "engine/scene/ScreenMgr.h"
#include "engine/scene/UserInterface.h"
#include "game/scenes/GamePanel.h"
#include "game/scenes/Item.h"
#include "game/scenes/LightSpot.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/ScenePopup.h"
#include "game/scenes/SceneCompleteMessage.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/LevelInfo.h"
#include "game/shell/LocationsReader.h"
#include "game/shell/NameMatch.h"
#include "game/shell/ProfileInfo.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;

namespace {

// Play steps that count one second of real time.
constexpr int32_t kRealTimeFrames = 60;
constexpr int32_t kEntryBalloonDelay = 80;

// Whether the side panel shows its map button, the player's own way back to the map.
bool OffersMapButton(GamePanel* panel)
{
    const auto* button = panel ? InstanceAs<KavellEngine::Button>(panel->FindDescendant(String(u"map_bttn"))) : nullptr;
    // A button that is shown but disabled does not count, for instance after StartWeddingOnConfirm
    // has switched it off; the kWon step then leaves for the map by itself.
    return button && button->GetVisible() && button->GetEnabled();
}

void SetRootEffectsPaused(bool paused)
{
    if (Instance_Movie* root = UiRoot()) {
        root->SetEffectsPausedRecursive(paused);
    }
}

void SetSpritesPlaying(const std::vector<WeakHandle>& sprites, bool playing)
{
    for (const WeakHandle& handle : sprites) {
        if (auto* sprite = InstanceAs<Instance_Movie>(handle)) {
            sprite->SetPlaying(playing);
        }
    }
}

} // namespace

// One step of the board: the state machine first, then the items, the real-time clock and the
// panel. Any of these may close the board, so m_Closing is tested again between them. A requested
// scene switch is held back until the step is over, when nothing here is still walking the items.
void Board::Update()
{
    if (m_Closing) {
        return;
    }
    m_Stepping = true;
    StateMachine::Update();
    // The state is read after the state machine has run, so a pause that took effect there already
    // stops the items.
    if (!m_Closing && GetState() != kPaused) {
        // By index: an item's find may add items to the scene.
        for (size_t index = 0; index < m_Items.size() && !m_Closing; ++index) {
            m_Items[index]->Update();
        }
    }
    if (!m_Closing) {
        CountRealTime();
        if (GamePanel* panel = GetPanel()) {
            panel->Update();
        }
    }
    m_Stepping = false;
    // Copied and cleared before MakeSwitch runs, so the same request is not made again on the next
    // step.
    const Switch pending = m_PendingSwitch;
    m_PendingSwitch = Switch::kNone;
    if (pending != Switch::kNone && !m_Closing) {
        MakeSwitch(pending);
    }
}

bool Board::IsTimeStopped() const
{
    return m_Scene->m_TimeOff || IsCASScene();
}

void Board::CountRealTime()
{
    // A hint flight counts as real time, whereas the level clock stands still during it, because
    // PlayStep consumes time only in kPlaying.
    if ((GetState() != kPlaying && GetState() != kHintFlight) || IsTimeStopped()) {
        return;
    }
    // One second per 61 steps.
    if (++m_RealTimeFrames > kRealTimeFrames) {
        m_RealTimeFrames = 0;
        if (LevelInfo* level = GetLevel()) {
            ++level->m_RealTime;
        }
    }
}

void Board::OnEnterState(int32_t state)
{
    GamePanel* panel = GetPanel();
    switch (state) {
    case kPlaying:
        SetSpritesPlaying(m_CouponSprites, true);
        SetRootEffectsPaused(false);
        if (panel) {
            panel->UpdateHelpButtons();
        }
        // Runs on each entry into play, also after a pause or a hint flight; the balloons' own
        // flags keep them from opening again.
        ShowEntryBalloons();
        break;
    case kPaused:
        SetSpritesPlaying(m_CouponSprites, false);
        SetRootEffectsPaused(true);
        if (panel) {
            panel->EnableHintButton(false);
        }
        SetPopupsPaused(true);
        break;
    case kWon:
        EnterWon();
        break;
    case kHintFlight:
        EnterHintFlight();
        break;
    case kLost:
        EnterLost();
        break;
    default:
        break;
    }
}

void Board::OnExitState(int32_t state)
{
    // Whatever the player holds is dropped when play stops, except on the way to a win.
    if (state == kPlaying && GetPendingState() != kWon) {
        DropHeldItem();
    } else if (state == kPaused) {
        SetPopupsPaused(false);
    } else if (state == kHintFlight) {
        LeaveHintFlight();
    }
}

void Board::OnUpdateState(int32_t state)
{
    switch (state) {
    case kStart:
        // Without a panel, or with one that is not ready, the board stays in kStart and asks again
        // on the next step.
        if (GamePanel* panel = GetPanel(); panel && panel->IsReady()) {
            StartPuzzleLoad();
        }
        break;
    case kPopupsLoading:
        if (m_Scene && IsPuzzleReady()) {
            InitializePuzzle();
            SetUpScene();
        }
        break;
    case kPlaying:
        PlayStep();
        CountTopAnimation();
        break;
    case kPaused:
        // The panel's top animation runs out during a pause as well.
        CountTopAnimation();
        break;
    case kHintFlight:
        StepHintFlight();
        break;
    case kWon:
        // A won scene goes back to the map by itself unless its end-of-scene message, or for a
        // scene that shows none the side panel's map button, is there to take the player back.
        if (m_Scene->m_CompleteMessageType == 1 ? !m_CompleteMessage.IsValid() : !OffersMapButton(GetPanel())) {
            RequestSwitch(Switch::kToMap);
        }
        break;
    default:
        break;
    }
}

// A negative count means that no animation is running. A count of 3 stops the animation on the
// third step and then rests at -1.
void Board::CountTopAnimation()
{
    if (m_TopAnimationFrames < 0) {
        return;
    }
    if (--m_TopAnimationFrames == 0) {
        if (GamePanel* panel = GetPanel()) {
            panel->StopTopAnimation();
        }
        m_TopAnimationFrames = -1;
    }
}

// The step of kPlaying. A lost clock only requests kLost, so the rest of the step still runs after
// it.
void Board::PlayStep()
{
    if (m_Scene->m_Name == u"reception_site_scene_27" && !m_AlbumShown) {
        m_AlbumShown = true;
        OpenScreen(String(u"Album Open_p1"), -1, -1, 300, true);
    }
    // Input becomes ready on the step in which the delay reaches zero; the -1 keeps this from
    // happening a second time.
    if (m_InputDelay > 0 && --m_InputDelay == 0) {
        m_InputDelay = -1;
        m_InputReady = true;
    }
    if (GamePanel* panel = GetPanel()) {
        panel->PlayingTick(false);
    }
    StepPuzzle();
    LevelInfo* level = GetLevel();
    if (level && !IsTimeStopped()) {
        level->ConsumeTime(kStepSeconds);
    }
    if (level && level->m_TimeLeft <= 0.0f) {
        ChangeState(kLost);
    }
    // A miss is noted elsewhere and handled here, after the puzzle and the clock; a negative
    // m_PendingMiss means there is none.
    if (m_PendingMiss >= 0) {
        OnMissClick(m_PendingMissX, m_PendingMissY);
        m_PendingMiss = -1;
    }
    // The window in which quick misses add up.
    if (m_RapidMisses > 0) {
        // Clamping at zero makes the exact comparison below valid. When the time is up, the count
        // of quick misses starts over.
        m_MissTimer = std::max(0.0f, m_MissTimer - kStepSeconds);
        if (m_MissTimer == 0.0f) {
            m_RapidMisses = 0;
        }
    }
    // Exactly -1 means that the idle timer is off, so it must not be advanced; any other value
    // counts up the seconds without action.
    if (m_IdleTimer != -1.0f) {
        m_IdleTimer += kStepSeconds;
        if (m_IdleTimer > kIdleHelpSeconds) {
            RunIdleHelp();
        }
    }
    OfferAboutBalloons();
    m_GlintTimer -= kStepSeconds;
    if (m_GlintTimer < 0.0f) {
        m_GlintTimer = kGlintSeconds;
        GlintScenePopups();
    }
    // Cleared last, so the flag still holds for everything that runs earlier in the step.
    m_FoundThisPress = false;
}

// Tells of dice from the third action on and of coupons from the fourth. The coupon balloon also
// needs a level number above 2 and gives way when the dice balloon was shown in the same step.
void Board::OfferAboutBalloons()
{
    if (m_Scene->m_BttnType != 0) {
        return;
    }
    bool shown = false;
    if (m_Actions > 2 && m_Scene->HasDiceLeft()) {
        shown = ShowBalloonOnce(String(u"Game_AboutLuckyDicesBalloon"), -1, -1, 20);
    }
    const ProfileInfo* info = GetProfile();
    if (m_Actions > 3 && !shown && m_Scene->HasCouponsLeft() && info && info->m_CurrentLevelNumber > 2) {
        ShowBalloonOnce(String(u"Game_AboutCouponsBalloon"), -1, -1, 40);
    }
}

void Board::GlintScenePopups()
{
    const Puzzle* puzzle = GetPuzzle();
    // While a popup is open, nothing behind it glints.
    if (!puzzle || puzzle->GetCurrentPopup()) {
        return;
    }
    for (ScenePopup* popup : puzzle->GetPopupList()) {
        popup->Glint();
    }
}

// Two kinds of balloon are opened here: those guarded by a flag of this board, which come back
// when the scene is entered with a new board, and those left to ShowBalloonOnce. The name chain
// opens at most one, in addition to those for the order and encrypt modes.
void Board::ShowEntryBalloons()
{
    const String& name = m_Scene->m_Name;
    // The flag is set before the screen opens, so returning to play after a pause does not open
    // the balloon again.
    const auto eachVisit = [this](bool& shown, const char16_t* balloon, int32_t delay) {
        if (!shown) {
            shown = true;
            OpenScreen(String(balloon), -1, -1, delay, true);
        }
    };
    if (m_Scene->m_OrderMode == 1) {
        eachVisit(m_OrderedBalloonShown, u"Game_EnterOrderedLevelBalloon", kEntryBalloonDelay);
    }
    if (m_Scene->m_EncryptMode == 2) {
        eachVisit(m_JumbledBalloonShown, u"Game_EnterJumbledLevelBalloon", kEntryBalloonDelay);
    }
    const auto once = [this](const char16_t* balloon, int32_t x, int32_t y, int32_t delay) {
        ShowBalloonOnce(String(balloon), x, y, delay);
    };
    if (name == u"hotel_lobby_scene_1") {
        once(u"Game_EnterLobby1Balloon", -1, -1, kEntryBalloonDelay);
    } else if (name == u"your_room_scene_1") {
        once(u"Game_EnterYourRoom1Balloon", 170, 360, kEntryBalloonDelay);
    } else if (name == u"reception_crisis_scene_1") {
        once(u"Game_EnterReceptionCrisisBalloon", -1, -1, kEntryBalloonDelay);
    } else if (IsOneOf(name, {u"gelato_scene_1", u"gelato_scene_2"})) {
        // The crisis scenes can share one flag, because a scene's name matches only one branch of
        // this chain.
        eachVisit(m_CrisisBalloonShown, u"Game_EnterGelatoBalloon", kEntryBalloonDelay);
    } else if (name == u"art_gallery_escape") {
        once(u"Game_EnterArtGalleryEscapeBalloon", 200, 200, 40);
    } else if (name == u"hotel_bakery_wedding_crisis") {
        eachVisit(m_CrisisBalloonShown, u"Game_EnterBakeryCrisisBalloon", 60);
    } else if (name == u"brides_room_wedding_crisis") {
        eachVisit(m_CrisisBalloonShown, u"Game_EnterBridesRoomCrisisBalloon", kEntryBalloonDelay);
    } else if (name == u"french_bistro_scene_1" && !m_Scene->IsDictionaryFound()) {
        once(u"Game_EnterFrenchBistro1Balloon", -1, -1, kEntryBalloonDelay);
    } else if (name == u"theater_scene_3") {
        once(u"Game_EnterTheater3Balloon", -1, -1, kEntryBalloonDelay);
    } else if (IsOneOf(name, {u"reception_site_scene_6", u"reception_site_scene_9", u"reception_site_scene_13",
                              u"reception_site_scene_17", u"reception_site_scene_20", u"reception_site_scene_24"})) {
        once(u"Game_UsePointsToBuyBalloon", 150, 80, kEntryBalloonDelay);
    } else if (KavellEngine::EndsWith(name.View(), u"_scene_charm")) {
        once(u"Game_EnterCharmBalloon", -1, -1, kEntryBalloonDelay);
    }
}

// Wins the scene if its conditions are met, and may be called at any time: it does nothing once
// the board is closing or the scene is lost or about to be. m_WinProgress picks the test, 0 for
// the items and the escape, 1 for the puzzle.
void Board::CheckWin()
{
    if (m_Closing || !m_Scene || GetState() == kLost || GetPendingState() == kLost) {
        return;
    }
    if (m_Scene->m_WinProgress == 0) {
        const SceneInfo* escape = m_Scene->GetEscape();
        // Both parts are needed: no items left to win, and the escape completed if the scene has
        // one.
        if (m_Scene->m_ItemsToWin == 0 && (!escape || escape->m_Status == kSceneCompleted) && GetState() != kWon) {
            WinScene();
        }
    }
    Puzzle* puzzle = GetPuzzle();
    if (m_Scene->m_WinProgress == 1 && puzzle) {
        puzzle->TestWinConditions();
        // TestWinConditions may already have won the scene, and then the completion check is left
        // out.
        if (!IsWonOrWinning()) {
            puzzle->CheckCompletion();
        }
    }
    if (GamePanel* panel = GetPanel()) {
        panel->UpdateHelpButtons();
    }
}

void Board::EnterWon()
{
    SetSpritesPlaying(m_CouponSprites, false);
    // The message is made once per board. Its handle is what the kWon step watches: when the
    // message is gone, or could not be made at all, the board leaves for the map.
    if (m_Scene->m_CompleteMessageType == 1 && !m_CompleteMessageShown) {
        m_CompleteMessageShown = true;
        KavellEngine::_ScreenMgr* screens = KavellEngine::_ScreenMgr::Get();
        const WeakHandle made = screens ? screens->GetScreenInstance(String(SceneCompleteMessage::kScreenName)) : WeakHandle();
        if (auto* message = InstanceAs<SceneCompleteMessage>(made)) {
            m_CompleteMessage = made;
            message->Setup(*this);
        }
    }
    if (GamePanel* panel = GetPanel()) {
        panel->Update();
        panel->SetInteractive(false);
    }
    SetPopupsPaused(true);
    if (Puzzle* puzzle = GetPuzzle()) {
        puzzle->LeavePopupFrames();
    }
    SetRootEffectsPaused(false);
}

void Board::EnterLost()
{
    ShowScreen(String(IsCrisisSceneName(m_Scene->m_Name) ? u"Game_YouLoseCrisisDialog" : u"Game_YouLoseDialog"), false);
}

void Board::Pause()
{
    // A pause that comes while paused keeps the state the first one will return to.
    if (GetState() == kPaused) {
        return;
    }
    // A change still pending would be lost to the pause, so it is the state to return to. A pause
    // requested while a win is pending stores kWon, and Resume then carries the win out.
    const int32_t from = GetPendingState() != GetState() ? GetPendingState() : GetState();
    // A pause ends a hint flight (its target and paths are gone), so it returns to play.
    m_PausedFrom = from == kStart || from == kPopupsLoading || from == kHintFlight ? kPlaying : from;
    ChangeState(kPaused);
}

void Board::Resume()
{
    // Does nothing unless the board is paused, so a dialog may call it without asking first.
    if (GetState() == kPaused) {
        ChangeState(m_PausedFrom);
    }
}

void Board::OnUpdate(const WeakHandle&)
{
    UpdateAmbients();
    UpdateCouponFlight();
    FollowCursorItem();
    if (auto* sparkles = InstanceAs<Instance_Base>(FindDescendant(String(u"simple_particle")))) {
        // Repeated on each update, so that a cursor picture brought to the front does not stay
        // above the sparkles.
        sparkles->MoveToFront();
    }
}

// Replaces the picture that follows the pointer; an empty id leaves none. The previous picture is
// hidden and its light spot dropped before the new one is taken.
void Board::SetCursorItem(const String& id, const WeakHandle& picture)
{
    if (auto* previous = InstanceAs<Instance_Base>(m_CursorItem)) {
        previous->MoveToBack();
        previous->SetVisible(false);
    }
    m_LightSpot.reset();
    m_CursorItemId = id;
    m_CursorItem = id.IsEmpty() ? WeakHandle() : picture;
    // No real pointer position is expected to equal -1, -1, so the next FollowCursorItem places
    // the new picture even if the pointer rests.
    m_LastLightX = -1;
    m_LastLightY = -1;
    if (id.IsEmpty()) {
        return;
    }
    if (id != u"Light_spot") {
        if (auto* shown = InstanceAs<Instance_Base>(m_CursorItem)) {
            shown->MoveToFront();
            shown->SetVisible(true);
        }
        return;
    }
    m_LightSpot = std::make_unique<LightSpot>();
    // If the preparation fails, the named instance still follows the pointer, only without the
    // light effect.
    if (!m_LightSpot->Prepare(*this)) {
        m_LightSpot.reset();
    }
}

void Board::FollowCursorItem()
{
    if (m_CursorItemId.IsEmpty() || GetState() != kPlaying) {
        return;
    }
    const KavellEngine::UserInterface* ui = KavellEngine::UserInterface::Get();
    // Nothing is moved while the pointer rests.
    if (!ui || (ui->GetMouseX() == m_LastLightX && ui->GetMouseY() == m_LastLightY)) {
        return;
    }
    m_LastLightX = ui->GetMouseX();
    m_LastLightY = ui->GetMouseY();
    const auto x = static_cast<float>(m_LastLightX);
    const auto y = static_cast<float>(m_LastLightY);
    // An instance with the id's name in the scene goes before the stored picture, which is only
    // the fallback.
    auto* named = InstanceAs<Instance_Base>(FindDescendant(m_CursorItemId));
    if (!named) {
        if (auto* picture = InstanceAs<Instance_Base>(m_CursorItem)) {
            // The picture is centred and rounded down to whole units: a width of 25 at x 101 gives
            // 88.5 and so 88.
            picture->SetPosition(std::floor(x - picture->GetWidth() / 2.0f), std::floor(y - picture->GetHeight() / 2.0f));
        }
        return;
    }
    named->SetPosition(x - named->GetWidth() / 2.0f, y - named->GetHeight() / 2.0f);
    if (m_LightSpot) {
        m_LightSpot->Follow(*named, m_LastLightX, m_LastLightY);
    }
}

} // namespace Petalwick
