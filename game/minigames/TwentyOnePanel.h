#pragma once

#include <cstdint>

#include "game/minigames/BetContainer.h"
#include "game/scenes/LocationPanel.h"

namespace Petalwick {

// The settings of a casino's twenty-one table, kept with its popup: the combos a level needs
// and the money it pays, which the table takes each time it starts.
class TwentyOnePanel : public LocationPanel, public BetContainer {
    KAVELL_DECLARE_INSTANCE_CLASS(TwentyOnePanel)

    int32_t m_LevelFinishGoal = 0;
    int32_t m_LevelFinishBonus = 0;

protected:
    void ReadMembers(const KavellEngine::XmlNode& element) override;
    void WriteMembers(KavellEngine::XmlNode& element) const override;
};

} // namespace Petalwick
