#pragma once

#include "engine/scene/Screen.h"

namespace Petalwick {

// The main menu, "MainMenuDialog", opened from the map's HUD or from a scene: it leads to the
// profiles, the options, the help, the credits and the high scores, which open over it, and it
// quits the game once the quit is confirmed.
class MainMenuDialog : public KavellEngine::Screen {
    KAVELL_DECLARE_INSTANCE_CLASS(MainMenuDialog)

    void SetOpenedFromScene(bool fromScene) { m_OpenedFromScene = fromScene; }
    bool IsOpenedFromScene() const { return m_OpenedFromScene; }

    // Another profile cannot be chosen in the middle of a scene.
    void OnShow() override;
    void OnButtonClicked(KavellEngine::Button* button) override;
    // "Quit Game", from the quit confirmation, ends the game.
    void OnScreenMessage(const KavellEngine::String& message, const KavellEngine::String& argument) override;

private:
    void AskToQuit();

    bool m_OpenedFromScene = false;
};

} // namespace Petalwick
