#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/Panel.h"

namespace KavellEngine {
class XmlNode;
}

namespace Petalwick {

class Popup;
class PopupAction;
class Puzzle;

// The code of one location inside a scene: a child of the board that a popup names in its
// POPUP_PANEL element and that hears of the popup's frames, actions and completion checks. The
// per-location logic, the close-ups and the mini-game hosts derive from it; this base only shows
// and hides itself, and every hook does nothing until a location needs it.
class PopupPanel : public KavellEngine::Panel {
    KAVELL_DECLARE_INSTANCE_CLASS(PopupPanel)

    static constexpr char16_t kStateElement[] = u"POPUP_PANEL";

    // Reads what SaveState wrote (or the puzzle file's POPUP_PANEL). False fails the popup's
    // settings, so a panel whose saved members fail their checks starts afresh and answers true.
    virtual bool LoadState(const KavellEngine::XmlNode&) { return true; }
    // Appends the panel's state to the popup's save element; a panel that writes nothing comes
    // back from a save without a panel.
    virtual void SaveState(KavellEngine::XmlNode&) const {}
    virtual void Reset() {}
    virtual void CheckCompletion(Popup&) {}
    // The owning popup entered a frame marked send_change_frame (0-based index).
    virtual void OnPopupFrame(int32_t) {}
    // An action of the popup's script ran to its end (its complete flag still tells whether it
    // had run before). The record stays its owner's: the script's, or the mini-game's that made
    // it to report a result; a panel never keeps or deletes it.
    virtual void OnAction(PopupAction&, Puzzle*) {}
    // An event sent by call_event_in_PP; the panel owns the record.
    virtual void OnPanelEvent(std::unique_ptr<PopupAction> action, Puzzle* puzzle);
    // Invisible and deaf; a modal panel gives the side panel its input back.
    virtual void Hide(bool modal);
    // Visible and listening; a modal panel takes the side panel's input away.
    virtual void Show(bool modal, bool toFront);

    const KavellEngine::String& GetPanelName() const { return m_PanelName; }
    void SetPanelName(const KavellEngine::String& name) { m_PanelName = name; }
    Popup* GetOwnerPopup() const;
    void SetOwnerPopup(Popup* popup);
    bool IsHidden() const { return m_Hidden; }
    void SetHidden(bool hidden) { m_Hidden = hidden; }
    bool IsModal() const { return m_Modal; }
    bool IsToFront() const { return m_ToFront; }

protected:
    // The POPUP_PANEL element a saving panel starts its state with: its name and, when hidden,
    // is_hidden; the members follow.
    KavellEngine::XmlNode* AppendStateElement(KavellEngine::XmlNode& popupElement) const;
    void SetSidePanelInteractive(bool interactive) const;

    KavellEngine::String m_PanelName;
    KavellEngine::WeakHandle m_OwnerPopup;
    bool m_Hidden = false;
    bool m_Modal = false;
    bool m_ToFront = false;
};

} // namespace Petalwick
