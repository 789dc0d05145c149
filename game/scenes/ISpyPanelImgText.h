#pragma once

#include "game/scenes/ISpyPanel.h"

namespace Petalwick {

// The find-list panel that also shows a small picture in each row, on the frame of its
// "image" labelled with the entry's name.
class ISpyPanelImgText : public ISpyPanel {
    KAVELL_DECLARE_INSTANCE_CLASS(ISpyPanelImgText)

    void Update() override;
};

} // namespace Petalwick
