/*
 * Keeps the side panel in step with the profile, the level and the board. BindWidgets looks up the
 * clock, money and message parts and keeps weak handles to them, so it has to run before their
 * values can be shown; the buttons are looked up by name at each use. ShowMessage and
 * StartTimeBlink set off two counters that Update then steps down, while PlayingTick asks the
 * zones for a message and clears the bar when none answers. UpdateHelpButtons works out afresh
 * which help button may be pressed, and OnPanelButton passes clicks on to the board or the game.
 */
#include "game/scenes/GamePanel.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/scene/BitmapNumber.h"
#include "engine/scene/Button.h"
#include "engine/scene/Instance_Text.h"
#include "game/scenes/Board.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupFrame.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/ScenePopup.h"
#include "game/scenes/bindings/SceneBindings.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/Game.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/LevelInfo.h"
#include "game/shell/ProfileInfo.h"

namespace Petalwick {

using KavellEngine::BitmapNumber;
using KavellEngine::Button;
using KavellEngine::Instance_Base;
using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(GamePanel, KavellEngine::Panel, u"GamePanel", &RegisterGamePanelScript)

namespace {

// UpdateTimeBlink takes off this fixed step on each call, so the blink follows the number of
// updates, not measured time.
constexpr float kStepSeconds = 1.0f / 60.0f;
constexpr float kBlinkSeconds = 0.2f;
// The first toggle comes on the first step and the other nine about kBlinkSeconds apart, so at 60
// steps a second a blink lasts about 1.8 seconds.
constexpr int32_t kBlinkToggles = 10;
constexpr float kTopAnimationSpeed = 0.1f;
constexpr int32_t kDiceForCharge = 5;

// A failed lookup becomes an empty handle, so BindWidgets can store its results without testing
// them.
WeakHandle HandleOf(const Instance_Base* instance)
{
    return instance ? instance->GetHandle() : WeakHandle();
}

void SetVisibleIfThere(const WeakHandle& handle, bool visible)
{
    if (auto* instance = handle.GetAs<Instance_Base>()) {
        instance->SetVisible(visible);
    }
}

} // namespace

void GamePanel::Init(const String& name)
{
    Panel::Init(name);
    SetEventHandler(this);
    m_Ready = false;
}

Instance_Movie* GamePanel::GetTop() const
{
    return InstanceAs<Instance_Movie>(m_Top);
}

BitmapNumber* GamePanel::Number(const WeakHandle& handle) const
{
    return InstanceAs<BitmapNumber>(handle);
}

Button* GamePanel::GetHintsButton() const
{
    return ChildAs<Button>(this, u"hints_panel");
}

Button* GamePanel::GetPanicButton() const
{
    return ChildAs<Button>(this, u"panic_bttn");
}

WeakHandle GamePanel::GetList() const
{
    const auto* list = ChildAs<Instance_Movie>(this, u"list");
    return HandleOf(list);
}

void GamePanel::BindWidgets()
{
    auto* top = ChildAs<Instance_Movie>(this, u"top");
    m_Top = HandleOf(top);
    if (auto* bar = dynamic_cast<KavellEngine::Container*>(top)) {
        bar->SetButtonListener(this);
    }
    if (top) {
        // Clicks on the empty parts of the bar reach what lies beneath.
        top->SetEatingMouse(false);
    }
    auto* time = ChildAs<Instance_Movie>(top, u"time_panel");
    m_TimePanel = HandleOf(time);
    m_Minutes = HandleOf(ChildAs<BitmapNumber>(time, u"minutes"));
    m_Seconds = HandleOf(ChildAs<BitmapNumber>(time, u"seconds"));
    m_Colon = HandleOf(ChildAs<Instance_Base>(time, u"t_p"));
    m_BlinkMinutes = HandleOf(ChildAs<BitmapNumber>(time, u"minutes_blink"));
    m_BlinkSeconds = HandleOf(ChildAs<BitmapNumber>(time, u"seconds_blink"));
    m_BlinkColon = HandleOf(ChildAs<Instance_Base>(time, u"t_p_blink"));
    for (const WeakHandle* number : {&m_Minutes, &m_Seconds, &m_BlinkMinutes, &m_BlinkSeconds}) {
        if (BitmapNumber* digits = Number(*number)) {
            digits->SetAlignment(BitmapNumber::kAlignRight);
        }
    }
    // Only the seconds are padded, so that two minutes and five seconds do not read as 2:5.
    for (const WeakHandle* number : {&m_Seconds, &m_BlinkSeconds}) {
        if (BitmapNumber* digits = Number(*number)) {
            digits->EnableLeadingZeros();
        }
    }
    m_RelaxedSign = HandleOf(ChildAs<Instance_Base>(top, u"care_free"));
    auto* money = ChildAs<BitmapNumber>(ChildAs<Instance_Movie>(top, u"money_panel"), u"money");
    m_Money = HandleOf(money);
    if (money) {
        money->EnableThousandsSeparators();
        money->SetAlignment(BitmapNumber::kAlignRight);
    }
    if (const ProfileInfo* info = GetCurrentProfileInfo()) {
        SetMoney(info->m_Credits);
    }
    UpdateDiceCounter();
    m_Messages = HandleOf(ChildAs<Instance_Movie>(this, u"messages"));
}

void GamePanel::UpdateMoney()
{
    if (const ProfileInfo* info = GetCurrentProfileInfo()) {
        SetMoney(info->m_Credits);
    }
}

// The cast drops any fraction, so the clock shows whole seconds already begun as gone. Without a
// profile or level the digits keep their last value.
void GamePanel::UpdateTime()
{
    const ProfileInfo* info = GetCurrentProfileInfo();
    if (const LevelInfo* level = info ? info->GetCurrentLevelInfo() : nullptr) {
        SetTime(static_cast<int32_t>(level->m_TimeLeft));
    }
}

// No profile counts as not relaxed: the clock and pause button show and the sign is hidden. The
// pause button loses its input along with its picture, and both come back together.
void GamePanel::UpdateRelaxedMode()
{
    const ProfileInfo* info = GetCurrentProfileInfo();
    const bool relaxed = info && info->m_Relaxed;
    SetVisibleIfThere(m_TimePanel, !relaxed);
    if (auto* pause = ChildAs<Instance_Base>(GetTop(), u"pause_bttn")) {
        pause->SetVisible(!relaxed);
        pause->SetInputEnabled(!relaxed);
    }
    SetVisibleIfThere(m_RelaxedSign, relaxed);
}

// A timer of zero makes the next counted step toggle at once. The phase is not touched here;
// UpdateTimeBlink changes it.
void GamePanel::StartTimeBlink()
{
    m_BlinkCount = 0;
    m_BlinkTimer = 0.0f;
    m_BlinkActive = true;
}

void GamePanel::PlayLostMoneyEffect(int32_t x, int32_t y)
{
    SpawnShownEffect(*this, u"kvr3_lost_money_3", static_cast<float>(x), static_cast<float>(y));
}

void GamePanel::SetHintCount(int32_t count)
{
    if (auto* charges = ChildAs<Instance_Movie>(GetHintsButton(), u"count")) {
        // The frame number is the count itself, so three charges show frame 3. A negative count is
        // held at 0, since the unsigned cast would turn -1 into 4294967295.
        charges->SetFrame(static_cast<uint32_t>(std::max(count, 0)));
    }
}

// The state is not remembered: the next UpdateHelpButtons may change it. LockHintButton is what
// keeps the button off.
void GamePanel::EnableHintButton(bool enabled)
{
    if (Button* hints = GetHintsButton()) {
        hints->SetEnabled(enabled);
    }
}

bool GamePanel::IsHintButtonEnabled() const
{
    const Button* hints = GetHintsButton();
    return hints && hints->GetEnabled();
}

bool GamePanel::IsPanicButtonEnabled() const
{
    const Button* panic = GetPanicButton();
    return panic && panic->GetEnabled();
}

void GamePanel::EnablePanicButton(bool enabled)
{
    if (Button* panic = GetPanicButton()) {
        panic->SetEnabled(enabled);
    }
    // Kept even when the button is missing, because UpdateHelpButtons reads it for scenes of
    // button type 1.
    m_PanicBlocked = !enabled;
}

void GamePanel::LockHintButton()
{
    if (Button* hints = GetHintsButton()) {
        hints->SetEnabled(false);
    }
    m_HintBlocked = true;
}

// Nothing here watches the values tested, so this has to run again after one of them changes. A
// button type other than 0, 1 or 2 leaves both buttons as they are.
void GamePanel::UpdateHelpButtons()
{
    Button* hints = GetHintsButton();
    Button* panic = GetPanicButton();
    const SceneInfo* scene = m_Board ? m_Board->GetScene() : nullptr;
    if (!hints || !panic || !scene) {
        return;
    }
    ProfileInfo* info = GetCurrentProfileInfo();
    const LevelInfo* level = info ? info->GetCurrentLevelInfo() : nullptr;
    switch (scene->m_BttnType) {
    case 0: {
        hints->MoveAboveIfBelow(panic->GetHandle());
        hints->SetEnabled(!m_HintBlocked);
        panic->SetEnabled(false);
        const int32_t charges = level ? level->m_Hints : 0;
        SetHintCount(charges);
        // A scene whose finds lie in its puzzle hints with the puzzle, and a puzzle scene needs a
        // zone to hint at.
        const Puzzle* puzzle = m_Board->GetPuzzle();
        const bool puzzleFinds = puzzle && puzzle->IsSnfEnabled();
        const bool puzzleHints = puzzle && puzzle->HasHintableZones();
        // The pending state counts too: a board about to leave play already refuses hints.
        const bool playing = m_Board->GetState() == Board::kPlaying && m_Board->GetPendingState() == Board::kPlaying;
        // All the conditions must hold together. A scene with m_IsSNFDisabled set still passes
        // when its puzzle has finds of its own; a scene of type 1 with three charges but no puzzle
        // fails on the last test.
        const bool enabled = playing && !(info && info->GetTransmitedInfo(String(u"TI_IsSNFDisabled"))) &&
                             (!scene->m_IsSNFDisabled || puzzleFinds) && !m_HintBlocked &&
                             !(info && info->IsCASScene(scene)) && charges > 0 && scene->m_HintAllow &&
                             (scene->m_Type != 1 || puzzleHints);
        EnableHintButton(enabled);
        break;
    }
    case 1:
        panic->MoveAboveIfBelow(hints->GetHandle());
        hints->SetEnabled(false);
        panic->SetEnabled(!m_PanicBlocked);
        break;
    case 2:
        hints->SetEnabled(false);
        panic->SetEnabled(false);
        break;
    default:
        break;
    }
}

void GamePanel::PlayTopAnimation()
{
    if (auto* animation = ChildAs<Instance_Movie>(GetTop(), u"top_anim")) {
        animation->SetFrameMultiplier(kTopAnimationSpeed);
        animation->SetPlaying(true);
    }
}

void GamePanel::StopTopAnimation()
{
    if (auto* animation = ChildAs<Instance_Movie>(GetTop(), u"top_anim")) {
        animation->SetPlaying(false);
        animation->SetFrame(0);
    }
}

void GamePanel::UpdateDiceCounter()
{
    auto* counter = ChildAs<Instance_Movie>(GetHintsButton(), u"dice_counter");
    const ProfileInfo* info = GetCurrentProfileInfo();
    if (!counter || !info) {
        return;
    }
    // The labels count from zero: 7 found leave a remainder of 2, so the movie goes to "count_1".
    // At 10 the remainder is 0, and the movie plays on from where it stands unless it rests on
    // frame 0.
    const int32_t toCharge = info->m_BluebirdsFound % kDiceForCharge;
    if (toCharge != 0) {
        counter->GotoLabel(KavellEngine::Format(u"count_%d", toCharge - 1));
        counter->SetPlaying(true);
    } else if (counter->GetFrame() != 0) {
        counter->SetPlaying(true);
    }
}

// Both sets of digits get the same values, 2 and 5 for 125 seconds, so either can be shown. Their
// visibility is set here as well, which means a new blink phase reaches the screen only with the
// next call.
void GamePanel::SetTime(int32_t seconds)
{
    const int32_t minutes = seconds / 60;
    const int32_t rest = seconds % 60;
    for (const WeakHandle* number : {&m_Minutes, &m_BlinkMinutes}) {
        if (BitmapNumber* digits = Number(*number)) {
            digits->SetValue(minutes);
        }
    }
    for (const WeakHandle* number : {&m_Seconds, &m_BlinkSeconds}) {
        if (BitmapNumber* digits = Number(*number)) {
            digits->SetValue(rest);
        }
    }
    const bool normal = m_BlinkPhase == 0;
    for (const WeakHandle* part : {&m_Minutes, &m_Seconds, &m_Colon}) {
        SetVisibleIfThere(*part, normal);
    }
    for (const WeakHandle* part : {&m_BlinkMinutes, &m_BlinkSeconds, &m_BlinkColon}) {
        SetVisibleIfThere(*part, !normal);
    }
}

void GamePanel::SetMoney(int32_t amount)
{
    if (BitmapNumber* money = Number(m_Money)) {
        money->SetValue(amount);
    }
}

// A timed message holds the bar: until UpdateMessageBar clears m_TimedMessage, other texts are
// passed over, though the result is still true if they are not empty. A countdown of -1 means that
// no count is running.
bool GamePanel::ShowMessage(const String& text1, const String& text2, bool timed)
{
    auto* bar = InstanceAs<Instance_Movie>(m_Messages);
    if (!bar) {
        return true;
    }
    // A locked bar goes straight to frame 0, without playing backwards; the kept texts and the
    // countdown stay as they were.
    if (const ProfileInfo* info = GetCurrentProfileInfo(); info && info->m_LockMessages) {
        bar->SetFrame(0);
        return true;
    }
    const bool empty = text1.IsEmpty() && text2.IsEmpty();
    const uint32_t frames = bar->GetNumFrames();
    if ((text1 != m_CurrentText1 || text2 != m_CurrentText2) && !m_TimedMessage) {
        if (!empty) {
            m_TimedMessage = timed;
            // With a count already running, the bar only changes its text. The test for frames
            // also keeps frames - 1 from wrapping round on an empty movie.
            if (m_MessageCountdown == -1 && frames > 0 && bar->GetFrame() != frames - 1) {
                bar->SetReverse(false);
                bar->SetPlaying(true);
                m_MessageCountdown = kUntimedMessage;
            }
            if (timed) {
                // Cuts a running untimed count, say 99999000, down to 250 and leaves a smaller
                // value alone.
                m_MessageCountdown = std::min(m_MessageCountdown, kTimedMessageFrames);
            }
            m_CurrentText1 = text1;
            m_CurrentText2 = text2;
        } else if (timed && bar->GetFrame() > kMessageShownFrame) {
            // Starting from the last frame gives the full way back even if the bar was still
            // coming out. Clearing the kept texts stops the next empty call from starting it over.
            bar->SetFrame(frames > 0 ? frames - 1 : 0);
            bar->SetReverse(true);
            bar->SetPlaying(true);
            m_MessageCountdown = -1;
            m_TimedMessage = false;
            m_CurrentText1 = String();
            m_CurrentText2 = String();
            return false;
        }
    }
    if (empty) {
        return false;
    }
    // Writes the kept texts, not the arguments, so a message passed over above leaves the timed
    // one in place.
    if (auto* first = ChildAs<KavellEngine::Instance_Text>(bar, u"text1")) {
        first->SetTextString(m_CurrentText1);
    }
    if (auto* second = ChildAs<KavellEngine::Instance_Text>(bar, u"text2")) {
        second->SetTextString(m_CurrentText2);
    }
    if (m_Board) {
        m_Board->ShowBalloonOnce(String(u"Game_AboutHintMessagesBalloon"), 100, 525, 40);
    }
    return true;
}

// SetMessagesEnabled only stores its flag; the bar appears or goes when this is called.
void GamePanel::RefreshMessageArea()
{
    SetVisibleIfThere(m_Messages, m_MessagesEnabled);
}

void GamePanel::Update()
{
    UpdateMessageBar();
    UpdateTimeBlink();
}

// A count of 250 reaches 0 on the 250th call, and the 251st sends the bar back if it is in view.
// The early return matters: it keeps m_TimedMessage set while the count runs.
void GamePanel::UpdateMessageBar()
{
    if (m_MessageCountdown > 0) {
        --m_MessageCountdown;
        return;
    }
    if (m_MessageCountdown == 0) {
        auto* bar = InstanceAs<Instance_Movie>(m_Messages);
        if (bar && bar->GetFrame() > kMessageShownFrame) {
            bar->SetReverse(true);
            bar->SetPlaying(true);
            m_MessageCountdown = -1;
        }
    }
    m_TimedMessage = false;
}

// The timer stands still unless the board is playing, so an interrupted blink goes on afterwards.
// Counts 1 to 9 alternate between phases 1 and 0, starting and ending with 1; the tenth restores 0
// and stops.
void GamePanel::UpdateTimeBlink()
{
    if (!m_BlinkActive || !m_Board || m_Board->GetState() != Board::kPlaying) {
        return;
    }
    m_BlinkTimer -= kStepSeconds;
    if (m_BlinkTimer >= 0.0f) {
        return;
    }
    m_BlinkTimer = kBlinkSeconds;
    if (++m_BlinkCount < kBlinkToggles) {
        m_BlinkPhase = m_BlinkCount % 2;
    } else {
        m_BlinkPhase = 0;
        m_BlinkActive = false;
    }
}

// The first popup in the list that speaks wins, and the rest are not asked. If none does, the
// empty message puts the bar away, but a timed message still running is left alone.
void GamePanel::PlayingTick(bool alreadyShown)
{
    const Puzzle* puzzle = m_Board ? m_Board->GetPuzzle() : nullptr;
    bool shown = alreadyShown;
    if (puzzle) {
        Popup* open = puzzle->GetCurrentPopup();
        if (open && open->GetCurrentFrame()) {
            // The open close-up alone speaks.
            if (alreadyShown || open->GetCurrentFrame()->ShowHoverMessage()) {
                return;
            }
        } else {
            for (ScenePopup* popup : puzzle->GetPopupList()) {
                if (!shown && popup->GetCurrentFrame()) {
                    shown = popup->GetCurrentFrame()->ShowHoverMessage();
                }
            }
        }
    }
    if (!shown) {
        ShowMessage(String(), String(), true);
    }
}

float GamePanel::GetTextWidth(const String& text)
{
    auto* measure = ChildAs<KavellEngine::Instance_Text>(this, u"list.findListFake.text");
    if (!measure) {
        return 0.0f;
    }
    // This overwrites the row's text and does not put it back, so the row must not be one the
    // player reads.
    measure->SetTextString(text);
    uint32_t width = 0;
    uint32_t height = 0;
    measure->GetTextSize(width, height);
    return static_cast<float>(width);
}

// A name without a branch is ignored, and so is a game or board button while its target is absent.
void GamePanel::OnPanelButton(Button* button)
{
    if (!button) {
        return;
    }
    const String& name = button->GetName();
    Game* game = Game::Get();
    if (name == u"map_bttn") {
        OnMapButton();
    } else if (name == u"main_menu_bttn" && game) {
        // Not before the scene takes input, and not over a dialog that holds it.
        const ISceneBoard* current = game->GetBoard();
        const auto* board = dynamic_cast<const Board*>(current);
        // With no board at all the menu opens; a board of a class other than Board refuses,
        // because the cast gives null.
        if (!current || (board && board->IsInputReady() && board->GetState() != Board::kPaused)) {
            game->OpenMainMenu(true);
        }
    } else if (name == u"pause_bttn" && game) {
        game->Pause();
    } else if (name == u"hints_panel" && m_Board) {
        m_Board->PlayHint();
    } else if (name == u"panic_bttn" && m_Board) {
        m_Board->AskPanic();
    }
}

} // namespace Petalwick
