#pragma once

#include <array>
#include <cstdint>

#include "engine/core/TimerManager.h"
#include "engine/scene/Container.h"
#include "engine/scene/StateMachine.h"
#include "game/minigames/SlotMachineRules.h"

namespace KavellEngine {
class BitmapNumber;
class CheckBox;
}

namespace Petalwick {

// The casino's five-reel machine inside its mini-game popup. The player picks a bet per line
// (1 or 5) and 1, 3 or 5 paylines, spins, and may hold up to two reels on every other spin;
// stakes and wins are booked on the player's money at each spin. The reels stop one a second,
// left to right. Cashing out ends the machine for the scene.
class SlotMachine : public KavellEngine::Container,
                    public KavellEngine::StateMachine,
                    public KavellEngine::ITimerListener {
    KAVELL_DECLARE_INSTANCE_CLASS(SlotMachine)

    enum MachineState : int32_t { kActivated = 1, kPlaying = 2, kSetUp = 3 };
    static constexpr int32_t kMostHeldReels = 2;
    static constexpr float kReelStopSeconds = 1.0f;

    SlotMachine();
    ~SlotMachine() override;

    virtual void OnSpinPressed();
    virtual void SetBet(const KavellEngine::String& name);
    virtual void SetLines(const KavellEngine::String& name);

    void Spin();
    void CashOut();
    // Activation: holds locked, the line buttons shown chosen but untouchable until a bet.
    void Reset();

    int32_t GetBet() const { return m_Bet; }
    int32_t GetLines() const { return m_Lines; }
    int32_t GetTotalBet() const { return m_TotalBet; }
    int32_t GetTotalWin() const { return m_TotalWin; }
    int32_t GetLastWin() const { return m_LastWin; }
    int32_t GetLockPhase() const { return m_LockPhase; }
    const SlotGrid& GetGrid() const { return m_Grid; }
    const SlotHolds& GetHolds() const { return m_Held; }
    // A reel still turns: the machine then takes no input.
    bool IsSpinning() const;

    // Container
    void OnMessage(const KavellEngine::String& message, KavellEngine::Container* sender) override;
    void OnButtonClicked(KavellEngine::Button* button) override;
    void OnCheckBoxChanged(KavellEngine::CheckBox* checkBox) override;
    void OnRadioButtonSelected(KavellEngine::RadioButton* radioButton) override;
    // IInstanceEventHandler
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    // ITimerListener: one reel stops.
    void OnTimer(KavellEngine::WeakHandle timer) override;

protected:
    void OnEnterState(int32_t) override {}
    void OnExitState(int32_t) override {}
    void OnUpdateState(int32_t) override {}

private:
    void UpdateDisplay();
    void BuildSymbolImages();
    void BuildSymbolImage(int32_t cell);
    void StartPlay();
    void LockHolds();
    void SetControlsEnabled(bool enabled);
    void AddCredits(int32_t amount);
    void FinishSpin();
    KavellEngine::Timer* GetReelTimer() const;
    KavellEngine::Instance_Movie* GetReel(int32_t reel) const;
    KavellEngine::CheckBox* GetLock(int32_t reel) const;

    int32_t m_LockPhase = 0;
    int32_t m_TotalWin = 0;
    int32_t m_Bet = 1;
    int32_t m_TotalBet = 0;
    int32_t m_Lines = 1;
    int32_t m_LastWin = 0;
    SlotGrid m_Grid{};
    SlotHolds m_Held{};
    KavellEngine::WeakHandle m_LinesGroup;
    KavellEngine::WeakHandle m_BetsGroup;
    KavellEngine::WeakHandle m_TotalWinCounter;
    KavellEngine::WeakHandle m_WinCounter;
    KavellEngine::WeakHandle m_TotalBetCounter;
    KavellEngine::WeakHandle m_Foreground;
    std::array<KavellEngine::WeakHandle, kSlotReels> m_Reels;
    std::array<KavellEngine::WeakHandle, kSlotReels> m_Locks;
    std::array<KavellEngine::WeakHandle, kSlotPaylineCount> m_Paylines;
    std::array<KavellEngine::WeakHandle, kSlotCells> m_SymbolImages;
    // Names the symbol images apart while old ones are still being removed.
    int32_t m_ImageCount = 0;
    KavellEngine::WeakHandle m_Timer;
    bool m_Ready = false;
};

} // namespace Petalwick
