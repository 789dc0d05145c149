#pragma once

#include "game/minigames/BetContainer.h"
#include "game/scenes/LocationPanel.h"

namespace Petalwick {

// The panel of a casino's slot machine popup. It keeps the machine's bet range with the popup;
// the machine itself takes its bets from its own buttons.
class SlotMachinePanel : public LocationPanel, public BetContainer {
    KAVELL_DECLARE_INSTANCE_CLASS(SlotMachinePanel)

protected:
    void ReadMembers(const KavellEngine::XmlNode& element) override;
    void WriteMembers(KavellEngine::XmlNode& element) const override;
};

} // namespace Petalwick
