#pragma once

#include "engine/scene/Screen.h"

namespace Petalwick {

// The main menu, "MainMenuDialog", opened from the map's HUD or from a scene.
class MainMenuDialog : public KavellEngine::Screen {
    KAVELL_DECLARE_INSTANCE_CLASS(MainMenuDialog)

    void SetOpenedFromScene(bool fromScene) { m_OpenedFromScene = fromScene; }
    bool IsOpenedFromScene() const { return m_OpenedFromScene; }

private:
    bool m_OpenedFromScene = false;
};

} // namespace Petalwick
