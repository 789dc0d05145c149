// A popup and its location panel: finding or making the panel its settings name, and what the
// popup tells the panel it owns as it opens, closes, changes frame and is saved.
#include "engine/core/Logger.h"
#include "engine/core/XmlNode.h"
#include "engine/scene/Instance_Movie.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupPanel.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::WeakHandle;
using KavellEngine::XmlNode;

namespace {

const String kName(u"name");
const String kHidden(u"is_hidden");
const String kModal(u"change_ispy_panel_list_active");
const String kToFront(u"move_to_front");
const String kTrue(u"true");

// A missing attribute counts as false, and so does another value such as "1".
bool IsTrueAttribute(const XmlNode& element, const String& name)
{
    String value;
    return element.GetAttribute(value, name) && value == kTrue;
}

// The only POPUP_PANEL child; none for none or several.
const XmlNode* OnlyPanelElement(const XmlNode& element)
{
    const XmlNode* found = nullptr;
    for (const std::unique_ptr<XmlNode>& child : element.GetChildren()) {
        if (child->GetName() == PopupPanel::kStateElement) {
            // A second match gives null, so ReadPanel treats an ambiguous element like one without
            // a panel and still succeeds.
            if (found) {
                return nullptr;
            }
            found = child.get();
        }
    }
    return found;
}

} // namespace

PopupPanel* Popup::GetPanel() const
{
    return InstanceAs<PopupPanel>(m_Panel);
}

// Null clears the link. Without owns, ShowOwnPanel and HideOwnPanel leave the panel alone.
void Popup::SetPanel(PopupPanel* panel, bool owns)
{
    m_Panel = panel ? panel->GetHandle() : WeakHandle();
    m_OwnsPanel = owns;
}

// False only for a panel element without a name or a new panel whose state does not load. No panel
// element, no board, or a name that yields no popup panel returns true and leaves the popup's
// panel link as it was.
bool Popup::ReadPanel(const XmlNode& element)
{
    const XmlNode* panelElement = OnlyPanelElement(element);
    if (!panelElement) {
        return true;
    }
    String name;
    if (!panelElement->GetAttribute(name, kName)) {
        KAVELL_LOG(KavellEngine::kLogError | KavellEngine::kLogGame, u"Popup \"%s\": its POPUP_PANEL has no name", m_Id);
        return false;
    }
    if (!m_Board) {
        return true;
    }
    KavellEngine::Instance_Movie& boardMovie = m_Board->GetBoardMovie();
    PopupPanel* panel = nullptr;
    // The board's children are searched by name first, so popups naming the same panel share one
    // instance, and its state is loaded only when it is made.
    if (const WeakHandle existing = boardMovie.FindChildByPath(name); existing.IsValid()) {
        // A panel another popup made already is shared as it stands.
        panel = InstanceAs<PopupPanel>(existing);
        if (!panel) {
            KAVELL_LOG(KavellEngine::kLogWarning | KavellEngine::kLogGame,
                       u"Popup \"%s\": \"%s\" on the board is no popup panel; the popup has none", m_Id, name);
            return true;
        }
    } else {
        const WeakHandle made = boardMovie.CreateChild(name, name, nullptr);
        panel = InstanceAs<PopupPanel>(made);
        if (!panel) {
            // Only a panel may take the popup's notices; whatever else the definition made goes.
            if (auto* other = made.GetAs<KavellEngine::Instance_Base>()) {
                other->RemoveFromParent(true);
            }
            KAVELL_LOG(KavellEngine::kLogWarning | KavellEngine::kLogGame,
                       u"Popup \"%s\": the definition \"%s\" makes no popup panel; the popup has none", m_Id, name);
            return true;
        }
        panel->SetPanelName(name);
        if (!panel->LoadState(*panelElement)) {
            KAVELL_LOG(KavellEngine::kLogError | KavellEngine::kLogGame,
                       u"Popup \"%s\": its panel \"%s\" does not read its state", m_Id, name);
            // Taken off the board so that another popup naming it does not find and share a panel
            // whose state failed to load.
            panel->RemoveFromParent(true);
            return false;
        }
    }
    const bool hidden = IsTrueAttribute(*panelElement, kHidden);
    const bool modal = IsTrueAttribute(*panelElement, kModal);
    const bool toFront = IsTrueAttribute(*panelElement, kToFront);
    SetPanel(panel, true);
    // Must precede Hide and Show, which reach the side panel through the owner when modal. For a
    // shared panel, the popup read last becomes its owner popup.
    panel->SetOwnerPopup(this);
    panel->SetHidden(hidden);
    if (hidden) {
        panel->Hide(modal);
    } else {
        panel->Show(modal, toFront);
    }
    return true;
}

void Popup::ShowOwnPanel(const String& message)
{
    PopupPanel* panel = GetPanel();
    if (!panel || !m_OwnsPanel || panel->IsHidden()) {
        return;
    }
    // Sets visibility and input directly instead of calling Show, so the panel's modal flag and
    // the side panel's input stay as they are.
    panel->SetVisible(true);
    panel->SetInputEnabled(true);
    panel->MoveToFront();
    // Sent once the panel is visible, listening and in front; an empty message sends nothing.
    if (!message.IsEmpty()) {
        panel->SendMessage(message);
    }
}

void Popup::HideOwnPanel()
{
    PopupPanel* panel = GetPanel();
    if (!panel || !m_OwnsPanel) {
        return;
    }
    // Sent before the panel is hidden, so its handler runs while the panel is still as the popup
    // left it. Unlike ShowOwnPanel, this does not skip a panel marked hidden.
    panel->SendMessage(String(u"OnPopupDeactivate"));
    panel->SetVisible(false);
    panel->SetInputEnabled(false);
}

} // namespace Petalwick
