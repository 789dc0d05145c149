/*
 * Adapts Popup to a popup that belongs to the scene. Initialize opens it at once, and Open brings
 * it to its start frame, places it, shows it and only then activates the frame.
 */
#include "game/scenes/ScenePopup.h"

#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/PopupFrame.h"
#include "game/scenes/PopupPanel.h"
#include "game/scenes/bindings/PopupBindings.h"

namespace Petalwick {

using KavellEngine::String;

KAVELL_IMPLEMENT_INSTANCE_CLASS(ScenePopup, Popup, u"ScenePopup", &RegisterScenePopupScript)

void ScenePopup::Init(const String& name)
{
    Popup::Init(name);
    m_MouseEating = false;
}

bool ScenePopup::ReadSettings(const KavellEngine::XmlNode& element)
{
    if (!Popup::ReadSettings(element)) {
        return false;
    }
    // Mouse eating is off unless the settings turn it on, matching the value set in Init.
    ReadMouseEating(element, false);
    return true;
}

void ScenePopup::Open()
{
    m_Armed = true;
    GotoFrame(m_FrameIndex);
    Place();
    SetVisible(true);
    SetInputEnabled(true);
    if (const PopupPanel* panel = GetPanel(); panel && m_OwnsPanel && !panel->IsHidden() && m_Board) {
        m_Board->RaisePanel();
    }
    ShowOwnPanel(String(u"OnScenePopupActivate"));
    if (m_CurrentFrame) {
        m_CurrentFrame->Activate();
    }
}

// The index is kept as well as shown, because Open goes to m_FrameIndex again.
void ScenePopup::SetStartFrame(int32_t index)
{
    m_FrameIndex = index;
    GotoFrame(index);
    if (m_Board) {
        m_Board->UpdatePanelHelpButtons();
    }
}

void ScenePopup::Place()
{
    // Both coordinates must be set; with only one the popup stays where it is.
    if (IsSetValue(m_X) && IsSetValue(m_Y)) {
        MoveTo(m_X, m_Y);
    }
}

void ScenePopup::OnReady(const KavellEngine::WeakHandle& handle)
{
    Panel::OnReady(handle);
    if (handle == GetHandle()) {
        m_Ready = true;
    }
}

} // namespace Petalwick
