#pragma once

#include <array>
#include <cstdint>

#include "engine/scene/Container.h"
#include "game/minigames/RepairMachineRules.h"
#include "game/scenes/ICasinoGame.h"

namespace KavellEngine {
class CheckBox;
}

namespace Petalwick {

// The repair machine of the casino, the container "repair_machine_puzzle" inside its popup: five
// switches of fixed values, a two-digit target, and five progress lights. Switches whose values
// add up to the target light the next part and draw a new target; after the fifth the machine is
// repaired and, two seconds later, the scene is won.
class RepairMachinePuzzle : public KavellEngine::Container, public ICasinoGame {
    KAVELL_DECLARE_INSTANCE_CLASS(RepairMachinePuzzle)

    static constexpr char16_t kInstanceName[] = u"repair_machine_puzzle";
    static constexpr float kFinishSeconds = 2.0f;
    // The tens digit shows this frame when the target has none.
    static constexpr uint32_t kBlankDigit = 10;

    virtual void SetTarget(int32_t target);
    virtual void SetProgress(int32_t steps);
    virtual bool IsActive() const { return m_Active; }
    virtual void SetActive() { m_Active = true; }
    virtual void NewGoal();
    virtual void PickTarget();
    virtual void Update();
    virtual void UpdateFinishDelay();
    // The popup's panel keeps the target and the hits for the save.
    virtual void ReportTarget();
    virtual void ReportProgress();
    virtual int32_t SumOn() const;
    virtual void OnSwitchButton(KavellEngine::CheckBox& checkBox);
    virtual void ToggleSwitch(int32_t index);
    // The scene is won: the machine's popup closes and the table closes with the win.
    virtual void FinishRepair();
    // ICasinoGame, the scene's panic: the machine counts as repaired at once.
    void GiveUp() override { FinishRepair(); }

    // Carries on with the target and progress kept for the scene, or draws a first goal when
    // there is none that the switches could make.
    void Resume(int32_t target, int32_t steps);
    int32_t GetTarget() const { return m_Target; }
    int32_t GetSteps() const { return m_Steps; }
    bool IsFinishPending() const { return m_FinishPending; }
    bool IsSwitchOn(int32_t index) const { return m_On[static_cast<size_t>(index)]; }

    // Container
    void OnCheckBoxChanged(KavellEngine::CheckBox* checkBox) override;
    // IInstanceEventHandler, for the puzzle's own movie only.
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    void OnUpdate(const KavellEngine::WeakHandle& handle) override;

private:
    void SetUp();
    void ShowTarget() const;
    void ShowProgress() const;
    KavellEngine::CheckBox* GetSwitch(int32_t index) const;

    bool m_Active = false;
    int32_t m_Target = 0;
    int32_t m_PreviousTarget = 0;
    int32_t m_Steps = 0;
    std::array<KavellEngine::WeakHandle, kRepairSteps> m_ProgressParts;
    KavellEngine::WeakHandle m_TargetNumber;
    KavellEngine::WeakHandle m_Ones;
    KavellEngine::WeakHandle m_Tens;
    std::array<bool, kRepairSwitchCount> m_On{};
    std::array<KavellEngine::WeakHandle, kRepairSwitchCount> m_Switches;
    float m_FinishDelay = kFinishSeconds;
    bool m_FinishPending = false;
};

} // namespace Petalwick
