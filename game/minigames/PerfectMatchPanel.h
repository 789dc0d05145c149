#pragma once

#include <cstdint>

#include "game/minigames/BetContainer.h"
#include "game/scenes/LocationPanel.h"

namespace Petalwick {

// The settings of a casino's concentration table, kept with its popup: the level of
// "perfectmatch.xml" it deals, what a peek at the cards costs and what a cleared table pays.
class PerfectMatchPanel : public LocationPanel, public BetContainer {
    KAVELL_DECLARE_INSTANCE_CLASS(PerfectMatchPanel)

    int32_t m_CardSet = 0;
    int32_t m_SneakPeakScore = 0;
    int32_t m_LevelFinishBonus = 0;

protected:
    void ReadMembers(const KavellEngine::XmlNode& element) override;
    void WriteMembers(KavellEngine::XmlNode& element) const override;
};

} // namespace Petalwick
