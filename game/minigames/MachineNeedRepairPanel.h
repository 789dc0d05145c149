#pragma once

#include "game/scenes/LocationPanel.h"

namespace Petalwick {

// A panel of the repair machine's scene that keeps nothing of its own: it lies in place over
// the side panel and saves only its name and whether it is hidden.
class MachineNeedRepairPanel : public LocationPanel {
    KAVELL_DECLARE_INSTANCE_CLASS(MachineNeedRepairPanel)

protected:
    void ReadMembers(const KavellEngine::XmlNode&) override {}
    void WriteMembers(KavellEngine::XmlNode&) const override {}
};

} // namespace Petalwick
