/*
 * Gives location panels their shared behaviour: showing, hiding and starting their save element.
 * The owning popup is kept as a weak handle, and the side panel is reached through that popup's
 * board, so a modal panel without owner or board changes only itself. Code that shows a modal
 * panel must therefore set the owner first.
 */
#include "game/scenes/PopupPanel.h"

#include "engine/core/XmlNode.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupAction.h"
#include "game/scenes/bindings/PopupBindings.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::XmlNode;

KAVELL_IMPLEMENT_INSTANCE_CLASS(PopupPanel, KavellEngine::Panel, u"PopupPanel", &RegisterPopupPanelScript)

void PopupPanel::OnPanelEvent(std::unique_ptr<PopupAction>, Puzzle*) {}

Popup* PopupPanel::GetOwnerPopup() const
{
    return InstanceAs<Popup>(m_OwnerPopup);
}

void PopupPanel::SetOwnerPopup(Popup* popup)
{
    m_OwnerPopup = popup ? popup->GetHandle() : KavellEngine::WeakHandle();
}

void PopupPanel::SetSidePanelInteractive(bool interactive) const
{
    const Popup* owner = GetOwnerPopup();
    if (IPuzzleBoard* board = owner ? owner->GetBoard() : nullptr) {
        board->SetPanelInteractive(interactive);
    }
}

void PopupPanel::Hide(bool modal)
{
    SetVisible(false);
    SetInputEnabled(false);
    m_Modal = modal;
    if (modal) {
        SetSidePanelInteractive(true);
    }
}

void PopupPanel::Show(bool modal, bool toFront)
{
    SetVisible(true);
    SetInputEnabled(true);
    m_Modal = modal;
    m_ToFront = toFront;
    if (modal) {
        SetSidePanelInteractive(false);
    }
    if (toFront) {
        MoveToFront();
    }
}

// The new element already belongs to popupElement; the returned pointer lets the caller add its
// own members.
XmlNode* PopupPanel::AppendStateElement(XmlNode& popupElement) const
{
    XmlNode* element = AppendNamedChild(String(kStateElement), popupElement);
    element->SetAttribute(String(u"name"), m_PanelName);
    // Written only when hidden, since Popup::ReadPanel takes a missing attribute as not hidden.
    if (m_Hidden) {
        element->SetAttribute(String(u"is_hidden"), String(u"true"));
    }
    return element;
}

} // namespace Petalwick
