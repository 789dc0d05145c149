#pragma once

#include <cstdint>

#include "game/scenes/LocationPanel.h"

namespace Petalwick {

// The panel of the repair machine's popup: it keeps the machine's target and the hits made for
// the save, so that the machine "repair_machine_puzzle" resumes where it was whenever its popup
// changes frame, and it glows on the board while its popup is closed.
class RepairMachinePanel : public LocationPanel {
    KAVELL_DECLARE_INSTANCE_CLASS(RepairMachinePanel)

    static constexpr char16_t kPuzzleName[] = u"repair_machine_puzzle";

    virtual void SetTargetNumber(int32_t target) { m_TargetNumber = target; }
    virtual void SetSteps(int32_t steps) { m_Steps = steps; }

    // -1 until a goal is drawn, when the puzzle file starts the machine so.
    int32_t m_TargetNumber = 0;
    int32_t m_Steps = 0;

    // PopupPanel
    void Reset() override;
    void OnPopupFrame(int32_t index) override;
    // The popup's notices are the panel's own: closed it glows, open it does not.
    void SendMessage(const KavellEngine::String& message) override { OnMessage(message, this); }
    void OnMessage(const KavellEngine::String& message, KavellEngine::Container* sender) override;

protected:
    void ReadMembers(const KavellEngine::XmlNode& element) override;
    void WriteMembers(KavellEngine::XmlNode& element) const override;

private:
    KavellEngine::WeakHandle m_Glow;
};

} // namespace Petalwick
