#pragma once

#include <array>
#include <cstdint>

#include "engine/scene/Container.h"
#include "game/minigames/LobbyPattern.h"

namespace Petalwick {

class LobbyDialog;

// The lobby computer's login screen, "screen" inside its popup: 5 x 5 squares "cell_00" to
// "cell_24" that turn through four looks when clicked, and "login_bttn", which compares the
// picture with the password and answers in the dialog "lobby_dialog" the game makes.
class LobbyGame : public KavellEngine::Container {
    KAVELL_DECLARE_INSTANCE_CLASS(LobbyGame)

    LobbyGame();

    const KavellEngine::String& GetCurrentPattern() const { return m_CurrentPattern; }
    const KavellEngine::String& GetTargetPattern() const { return m_TargetPattern; }
    bool IsSolved() const { return m_Solved; }
    LobbyDialog* GetDialog() const;
    // Hides the answer; after a wrong login the button takes another try, after the right one
    // the scene is won.
    void CloseDialog();

    // IInstanceEventHandler
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    void OnMouseDown(const KavellEngine::WeakHandle& handle, int32_t button) override;
    void OnMouseUp(const KavellEngine::WeakHandle& handle, int32_t button) override;

    // ButtonListener
    void OnButtonClicked(KavellEngine::Button* button) override;

private:
    void SetUp();
    void ClickSquare(KavellEngine::Instance_Movie& square);
    void Login();
    void ShowDialog(const char16_t* text, bool success);
    bool IsDialogShown() const;
    bool IsDialogUnderMouse() const;
    void SetLoginEnabled(bool enabled);

    std::array<KavellEngine::WeakHandle, kLobbySquareCount> m_Squares;
    KavellEngine::String m_StartPattern;
    KavellEngine::String m_TargetPattern;
    KavellEngine::String m_CurrentPattern;
    KavellEngine::WeakHandle m_Dialog;
    bool m_Solved = false;
    // The left press fell on the shown dialog, so its release closes it.
    bool m_PressOnDialog = false;
};

} // namespace Petalwick
