#include "game/scenes/MinigamePopup.h"

#include "game/scenes/PopupFrame.h"
#include "game/scenes/PopupPanel.h"
#include "game/scenes/bindings/PopupBindings.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::String;

KAVELL_IMPLEMENT_INSTANCE_CLASS(MinigamePopup, Popup, u"MinigamePopup", &RegisterMinigamePopupScript)

void MinigamePopup::Open()
{
    m_Armed = true;
    GotoFrame(m_FrameIndex);
    if (IsSetValue(m_X) && IsSetValue(m_Y)) {
        MoveTo(m_X, m_Y);
    } else {
        Center(kMinigameCentreLeft, 0.0f);
    }
    SetVisible(true);
    SetInputEnabled(true);
    // The game's host panel shows with its popup, lent or not.
    if (PopupPanel* panel = GetPanel(); panel && !panel->IsHidden()) {
        panel->SetVisible(true);
        panel->SetInputEnabled(true);
    }
    if (m_CurrentFrame) {
        m_CurrentFrame->Activate();
    }
    // The hosted game starts (or starts over) on this message; without it no game could be played.
    SendMessage(String(u"OnActivate"));
    // The board asks whether a table game is open before the player leaves it.
    m_Open = true;
}

void MinigamePopup::OnReady(const KavellEngine::WeakHandle& handle)
{
    Panel::OnReady(handle);
    if (handle != GetHandle()) {
        return;
    }
    const String border(kBorderDefinition);
    if (auto* frame = InstanceAs<KavellEngine::Instance_Base>(CreateChild(border, border, nullptr))) {
        frame->SetPosition(GetX(), GetY() - kBorderRise);
    }
    Close();
    m_Ready = true;
}

} // namespace Petalwick
