/*
 * Saves the panel's modal and front flags as attributes and moves the panel to its fixed place
 * when it is ready.
 */
#include "game/scenes/FakeEmpty.h"

#include "engine/core/XmlNode.h"
#include "game/scenes/bindings/SmallPanelBindings.h"

namespace Petalwick {

using KavellEngine::String;

KAVELL_IMPLEMENT_INSTANCE_CLASS(FakeEmpty, PopupPanel, u"FakeEmpty", &RegisterFakeEmptyScript)

void FakeEmpty::SaveState(KavellEngine::XmlNode& popupElement) const
{
    // The popup reads these flags back with its settings like any panel's.
    KavellEngine::XmlNode* element = AppendStateElement(popupElement);
    // A flag that is off is not written at all, so a missing attribute stands for false.
    if (IsModal()) {
        element->SetAttribute(String(u"change_ispy_panel_list_active"), String(u"true"));
    }
    if (IsToFront()) {
        element->SetAttribute(String(u"move_to_front"), String(u"true"));
    }
}

void FakeEmpty::OnReady(const KavellEngine::WeakHandle& handle)
{
    PopupPanel::OnReady(handle);
    // The base gets every handle, but only the panel's own may move it.
    if (handle == GetHandle()) {
        MoveTo(kPanelX, kPanelY);
    }
}

} // namespace Petalwick
