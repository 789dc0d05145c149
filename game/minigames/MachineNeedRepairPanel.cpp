/*
 * Registers the panel class by name with its script bindings; its behaviour is all inherited.
 */
#include "game/minigames/MachineNeedRepairPanel.h"

#include "game/minigames/bindings/CasinoBindings.h"

namespace Petalwick {

KAVELL_IMPLEMENT_INSTANCE_CLASS(MachineNeedRepairPanel, PopupPanel, u"MachineNeedRepairPanel",
                                &RegisterMachineNeedRepairPanelScript)

} // namespace Petalwick
