/*
 * Runs the slot machine from bet to payout. Reset waits for a bet, the first radio button choice
 * opens play, and Spin takes the stake and draws the whole grid at once. OnTimer then uncovers
 * that grid reel by reel until FinishSpin pays the wins and frees the controls. A visible reel
 * movie is what marks a reel as turning, so visibility, the grid and the holds must change
 * together. Child instances are kept as weak handles and looked up at each use.
 */
#include "game/minigames/SlotMachine.h"

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "engine/scene/BitmapNumber.h"
#include "engine/scene/Button.h"
#include "engine/scene/CheckBox.h"
#include "engine/scene/Instance_Image.h"
#include "engine/scene/RadioButton.h"
#include "game/minigames/CasinoHost.h"
#include "game/minigames/bindings/MinigameBindings.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(SlotMachine, KavellEngine::Container, u"SlotMachine", &RegisterSlotMachineScript)

namespace {

const String kLinesGroup(u"lines");
const String kBetsGroup(u"bets");

String Numbered(const char16_t* format, int32_t number)
{
    return KavellEngine::Format(format, number);
}

void SetInputOfComponents(KavellEngine::Container* container, bool enabled)
{
    if (!container) {
        return;
    }
    for (KavellEngine::Component* component : container->GetComponents()) {
        component->SetInputEnabled(enabled);
    }
}

void ShowNumber(const WeakHandle& counter, int32_t value)
{
    if (auto* number = InstanceAs<KavellEngine::BitmapNumber>(counter)) {
        number->SetValue(value);
    }
}

} // namespace

SlotMachine::SlotMachine()
{
    // No reel is held yet, and the grid must hold symbols before OnReady builds their images.
    FillSlotGrid(m_Grid, m_Held, [] { return PickSlotSymbol(KavellEngine::GetThreadRandom().Next()); });
    ChangeState(kSetUp);
}

SlotMachine::~SlotMachine()
{
    // The timer has this machine as its listener, so it is marked deleted before the listener goes
    // away.
    if (KavellEngine::Timer* timer = GetReelTimer()) {
        timer->deleted = true;
    }
}

// Returns null when there is no timer manager or the timer is not found, so callers test the
// result each time.
KavellEngine::Timer* SlotMachine::GetReelTimer() const
{
    KavellEngine::TimerManager* timers = KavellEngine::TimerManager::Get();
    return timers ? timers->GetTimer(m_Timer) : nullptr;
}

KavellEngine::Instance_Movie* SlotMachine::GetReel(int32_t reel) const
{
    return InstanceAs<KavellEngine::Instance_Movie>(m_Reels[static_cast<size_t>(reel)]);
}

KavellEngine::CheckBox* SlotMachine::GetLock(int32_t reel) const
{
    return InstanceAs<KavellEngine::CheckBox>(m_Locks[static_cast<size_t>(reel)]);
}

void SlotMachine::OnReady(const WeakHandle& handle)
{
    Container::OnReady(handle);
    // Only the machine's own ready event sets it up; those of other instances stop here.
    if (handle != GetHandle()) {
        return;
    }
    for (auto [group, name] : {std::pair{&m_LinesGroup, &kLinesGroup}, std::pair{&m_BetsGroup, &kBetsGroup}}) {
        auto* container = InstanceAs<KavellEngine::Container>(FindDescendant(*name));
        *group = container ? container->GetHandle() : WeakHandle();
        if (container) {
            container->SetRadioButtonListener(this);
        }
    }
    const std::pair<WeakHandle*, const char16_t*> counters[] = {{&m_TotalWinCounter, u"SM_total_win_counter"},
                                                                {&m_WinCounter, u"SM_win_counter"},
                                                                {&m_TotalBetCounter, u"SM_total_bet_counter"}};
    for (auto [counter, name] : counters) {
        *counter = FindDescendant(String(name));
        if (auto* number = InstanceAs<KavellEngine::BitmapNumber>(*counter)) {
            number->SetAlignment(KavellEngine::BitmapNumber::kAlignRight);
        }
    }
    m_Foreground = FindDescendant(String(u"foreground"));
    for (int32_t i = 0; i < kSlotReels; ++i) {
        const auto index = static_cast<size_t>(i);
        m_Reels[index] = FindDescendant(Numbered(u"Reel_%d", i));
        if (KavellEngine::Instance_Movie* reel = GetReel(i)) {
            // Hidden reels count as stopped, so IsSpinning is false until the first spin.
            reel->SetVisible(false);
            reel->SetPlaying(false);
        }
        m_Locks[index] = FindDescendant(Numbered(u"Lock_%d", i));
        m_Held[index] = false;
        m_Paylines[index] = FindDescendant(Numbered(u"Payline_%d", i));
        if (auto* payline = m_Paylines[index].GetAs<KavellEngine::Instance_Base>()) {
            payline->SetVisible(false);
        }
    }
    if (KavellEngine::TimerManager* timers = KavellEngine::TimerManager::Get()) {
        m_Timer = timers->CreateTimer(kReelStopSeconds, this);
        if (KavellEngine::Timer* timer = GetReelTimer()) {
            // The timer stays paused between spins; Spin wakes it and FinishSpin pauses it again.
            timer->paused = true;
        }
    }
    UpdateDisplay();
    BuildSymbolImages();
    m_Ready = true;
    ChangeState(kSetUp);
}

void SlotMachine::OnMessage(const String& message, KavellEngine::Container*)
{
    if (message == u"OnActivate") {
        Reset();
    }
}

// Every line button is shown selected here, and StartPlay clears them again when the first choice
// is made.
void SlotMachine::Reset()
{
    LockHolds();
    if (auto* lines = InstanceAs<KavellEngine::Container>(m_LinesGroup)) {
        for (KavellEngine::RadioButton* button : lines->GetRadioButtons()) {
            button->SetSelected(true);
            button->SetInputEnabled(false);
        }
    }
    ChangeState(kActivated);
}

// Held reels stay hidden during a spin and so do not count. Input handlers use this test to refuse
// changes to the bet, lines or holds while a result is being uncovered.
bool SlotMachine::IsSpinning() const
{
    for (int32_t reel = 0; reel < kSlotReels; ++reel) {
        if (const KavellEngine::Instance_Movie* movie = GetReel(reel); movie && movie->GetVisible()) {
            return true;
        }
    }
    return false;
}

void SlotMachine::OnButtonClicked(KavellEngine::Button* button)
{
    if (!button || IsSpinning()) {
        return;
    }
    if (button->GetName() == u"SM_cash_out_button") {
        CashOut();
    } else if (button->GetName() == u"SpinBtn") {
        OnSpinPressed();
    }
}

// In kSetUp a press does nothing, in kActivated it asks for a bet, and only in kPlaying does it
// spin.
void SlotMachine::OnSpinPressed()
{
    if (GetState() == kActivated) {
        if (IPuzzleBoard* board = GetHostBoard(*this)) {
            board->ShowDialog(String(u"Casino_NeedMakeBetDialog"), true);
        }
    } else if (GetState() == kPlaying) {
        Spin();
    }
}

void SlotMachine::SetBet(const String& name)
{
    if (name == u"bet1") {
        m_Bet = 1;
    } else if (name == u"bet5") {
        m_Bet = 5;
    }
}

void SlotMachine::SetLines(const String& name)
{
    if (name == u"lines1") {
        m_Lines = 1;
    } else if (name == u"lines3") {
        m_Lines = 3;
    } else if (name == u"lines5") {
        m_Lines = 5;
    }
}

void SlotMachine::OnRadioButtonSelected(KavellEngine::RadioButton* radioButton)
{
    if (!radioButton || IsSpinning()) {
        return;
    }
    const String& name = radioButton->GetName();
    if (!KavellEngine::StartsWith(name.View(), u"bet") && !KavellEngine::StartsWith(name.View(), u"lines")) {
        return;
    }
    // The name may belong to either group: SetBet and SetLines leave their value alone for a name
    // they do not know, so "lines3" does not alter the bet.
    SetBet(name);
    // The first choice only opens play; the number of lines stays what it was, and UpdateDisplay
    // then selects the matching button.
    if (GetState() == kActivated) {
        StartPlay();
    } else {
        SetLines(name);
        UpdateDisplay();
    }
}

void SlotMachine::StartPlay()
{
    if (auto* lines = InstanceAs<KavellEngine::Container>(m_LinesGroup)) {
        for (KavellEngine::RadioButton* button : lines->GetRadioButtons()) {
            button->SetSelected(false);
            button->SetInputEnabled(true);
        }
    }
    // The state changes before the display is updated, because UpdateDisplay selects bet and line
    // buttons only in kPlaying.
    ChangeState(kPlaying);
    UpdateDisplay();
}

void SlotMachine::OnCheckBoxChanged(KavellEngine::CheckBox* checkBox)
{
    if (!checkBox || IsSpinning() || GetState() != kPlaying) {
        return;
    }
    int32_t held = 0;
    for (bool hold : m_Held) {
        held += hold ? 1 : 0;
    }
    // m_Held does not include the new tick yet. With reels 0 and 3 held, ticking Lock_4 finds two
    // holds, so the box is cleared and m_Held stays unchanged. Unticking is let through whatever
    // the count.
    if (checkBox->GetChecked() && held >= kMostHeldReels) {
        checkBox->SetChecked(false);
        return;
    }
    for (int32_t reel = 0; reel < kSlotReels; ++reel) {
        if (checkBox->GetName() == Numbered(u"Lock_%d", reel)) {
            m_Held[static_cast<size_t>(reel)] = checkBox->GetChecked();
        }
    }
}

void SlotMachine::Spin()
{
    // A bet of 5 on 3 lines costs 15. If the player has less, the spin ends before any credits,
    // symbols or holds change.
    const int32_t stake = m_Bet * m_Lines;
    if (GetHostCredits(*this) < stake) {
        if (IPuzzleBoard* board = GetHostBoard(*this)) {
            board->ShowDialog(String(u"Casino_SlotMachineNotEnoughMoneyDialog"), true);
        }
        return;
    }
    for (const WeakHandle& handle : m_Paylines) {
        if (auto* payline = handle.GetAs<KavellEngine::Instance_Base>()) {
            payline->SetVisible(false);
        }
    }
    // Disabling the locks also keeps UpdateDisplay from rewriting their ticks during the spin.
    SetControlsEnabled(false);
    AddCredits(-stake);
    // The counter shows the stake that was taken, all lines together.
    m_TotalBet += stake;
    UpdateDisplay();
    // The outcome is settled here, before any reel stops; the timer only decides when each column
    // is shown.
    FillSlotGrid(m_Grid, m_Held, [] { return PickSlotSymbol(KavellEngine::GetThreadRandom().Next()); });
    for (int32_t reel = 0; reel < kSlotReels; ++reel) {
        KavellEngine::Instance_Movie* movie = GetReel(reel);
        if (!movie) {
            continue;
        }
        // A held reel keeps its symbol images on show and its movie hidden, so no timer step is
        // spent on it.
        const bool turns = !m_Held[static_cast<size_t>(reel)];
        movie->SetVisible(turns);
        movie->SetPlaying(turns);
        if (!turns) {
            continue;
        }
        movie->MoveBelow(m_Foreground);
        for (int32_t row = 0; row < kSlotRows; ++row) {
            // Cells run row by row: with five reels, row 1 of reel 2 is cell 1 * 5 + 2 = 7.
            if (auto* image = m_SymbolImages[static_cast<size_t>(row * kSlotReels + reel)].GetAs<KavellEngine::Instance_Base>()) {
                image->SetVisible(false);
            }
        }
    }
    if (KavellEngine::Timer* timer = GetReelTimer()) {
        timer->paused = false;
        // Starts the wait afresh, so time spent paused does not count towards the first stop.
        timer->start = KavellEngine::TimerManager::Get()->GetGameTime();
    }
    // The phase runs 0, 1, 2, 1, 2 and so on. FinishSpin opens the locks in phase 1 and shuts them
    // in phase 2, so holds can be set for the second, fourth and sixth spins. It must advance
    // before FinishSpin reads it.
    m_LockPhase = m_LockPhase == 2 ? 1 : m_LockPhase + 1;
    // A spin with every reel held would never stop a reel; it ends at once.
    if (!IsSpinning()) {
        FinishSpin();
    }
}

// Each call stops the leftmost reel still turning and builds its column from the grid. With reels
// 1 and 3 held, three calls stop reels 0, 2 and 4, and the third also finishes the spin.
void SlotMachine::OnTimer(WeakHandle)
{
    for (int32_t reel = 0; reel < kSlotReels; ++reel) {
        KavellEngine::Instance_Movie* movie = GetReel(reel);
        if (movie && movie->GetVisible()) {
            movie->SetVisible(false);
            movie->SetPlaying(false);
            for (int32_t row = 0; row < kSlotRows; ++row) {
                BuildSymbolImage(row * kSlotReels + reel);
            }
            break;
        }
    }
    if (!IsSpinning()) {
        FinishSpin();
    }
}

void SlotMachine::FinishSpin()
{
    // A hold lasts for one spin only.
    m_Held.fill(false);
    if (KavellEngine::Timer* timer = GetReelTimer()) {
        timer->paused = true;
    }
    const SlotWin result = EvaluateSlotPaylines(m_Grid, m_Lines, m_Bet);
    // Stored even when it is 0, so the win counter drops back after a losing spin.
    m_LastWin = result.win;
    if (result.win != 0) {
        m_TotalWin += result.win;
        AddCredits(result.win);
        for (int32_t line = 0; line < kSlotPaylineCount; ++line) {
            if (auto* payline = m_Paylines[static_cast<size_t>(line)].GetAs<KavellEngine::Instance_Base>()) {
                // Bit n of the mask stands for payline n: a mask of 5 shows paylines 0 and 2 and
                // hides the others.
                payline->SetVisible((result.lineMask & (1u << line)) != 0);
                payline->MoveToFront();
            }
        }
    }
    UpdateDisplay();
    // This enables the locks too, so it must come before the phase step below; the other way
    // round, it would reopen locks that LockHolds has just shut.
    SetControlsEnabled(true);
    if (m_LockPhase == 1) {
        for (int32_t reel = 0; reel < kSlotReels; ++reel) {
            if (KavellEngine::CheckBox* lock = GetLock(reel)) {
                lock->SetChecked(false);
                lock->SetInputEnabled(true);
            }
        }
    } else if (m_LockPhase == 2) {
        LockHolds();
    }
}

// The ticks set here are only for show: m_Held is untouched, so no reel is held because of them.
void SlotMachine::LockHolds()
{
    for (int32_t reel = 0; reel < kSlotReels; ++reel) {
        if (KavellEngine::CheckBox* lock = GetLock(reel)) {
            lock->SetChecked(true);
            lock->SetInputEnabled(false);
        }
    }
}

void SlotMachine::UpdateDisplay()
{
    ShowNumber(m_TotalWinCounter, m_TotalWin);
    ShowNumber(m_WinCounter, m_LastWin);
    ShowNumber(m_TotalBetCounter, m_TotalBet);
    // Before play starts, the buttons keep the look that Reset gave them.
    if (GetState() != kPlaying) {
        return;
    }
    if (auto* bets = InstanceAs<KavellEngine::Container>(m_BetsGroup)) {
        SelectRadioButtonByName(Numbered(u"bet%d", m_Bet), bets->GetRadioButtons());
    }
    if (auto* lines = InstanceAs<KavellEngine::Container>(m_LinesGroup)) {
        SelectRadioButtonByName(Numbered(u"lines%d", m_Lines), lines->GetRadioButtons());
    }
    // Ticks are copied from m_Held only if all locks exist and accept input. Otherwise the ticks
    // set by LockHolds would be wiped, and the loop below relies on GetLock not returning null.
    bool locksFree = true;
    for (int32_t reel = 0; reel < kSlotReels; ++reel) {
        const KavellEngine::CheckBox* lock = GetLock(reel);
        locksFree = locksFree && lock && lock->GetInputEnabled();
    }
    if (locksFree) {
        for (int32_t reel = 0; reel < kSlotReels; ++reel) {
            GetLock(reel)->SetChecked(m_Held[static_cast<size_t>(reel)]);
        }
    }
}

void SlotMachine::SetControlsEnabled(bool enabled)
{
    for (const char16_t* name : {u"SM_cash_out_button", u"SpinBtn"}) {
        if (auto* control = FindDescendant(String(name)).GetAs<KavellEngine::Instance_Base>()) {
            control->SetInputEnabled(enabled);
        }
    }
    SetInputOfComponents(InstanceAs<KavellEngine::Container>(m_LinesGroup), enabled);
    SetInputOfComponents(InstanceAs<KavellEngine::Container>(m_BetsGroup), enabled);
    for (int32_t reel = 0; reel < kSlotReels; ++reel) {
        if (KavellEngine::CheckBox* lock = GetLock(reel)) {
            lock->SetInputEnabled(enabled);
        }
    }
}

void SlotMachine::BuildSymbolImages()
{
    for (int32_t cell = 0; cell < kSlotCells; ++cell) {
        BuildSymbolImage(cell);
    }
}

void SlotMachine::BuildSymbolImage(int32_t cell)
{
    const auto index = static_cast<size_t>(cell);
    if (auto* old = m_SymbolImages[index].GetAs<KavellEngine::Instance_Base>()) {
        // The old image goes first, so a rebuilt cell does not show two symbols.
        old->RemoveFromParent(true);
    }
    const int32_t symbol = m_Grid[index];
    m_SymbolImages[index] = CreateChild(String(kSlotSymbols[static_cast<size_t>(symbol)].definition),
                                        Numbered(u"img%d", m_ImageCount++), nullptr);
    if (auto* image = m_SymbolImages[index].GetAs<KavellEngine::Instance_Base>()) {
        const int32_t reel = cell % kSlotReels;
        const int32_t row = cell / kSlotReels;
        image->SetVisible(true);
        // Cell 7 of five reels is reel 2, row 1, and lands at x = 90 + 115 * 2 = 320 and y = 100 *
        // 2 = 200.
        image->SetPosition(90.0f + 115.0f * static_cast<float>(reel), 100.0f * static_cast<float>(row + 1));
        image->MoveBelow(m_Foreground);
    }
}

// Spin passes the stake as a negative amount, and FinishSpin passes wins as a positive one.
void SlotMachine::AddCredits(int32_t amount)
{
    ChangeHostCredits(*this, amount, false);
}

void SlotMachine::CashOut()
{
    // Nothing is paid out here, since FinishSpin has already booked each win.
    CloseMinigamePopup(*this);
}

} // namespace Petalwick
