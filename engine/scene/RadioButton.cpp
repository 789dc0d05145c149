/*
 * Turns mouse events into visual states, and a completed left click into a selection. Entering
 * gives the over state, pressing the pressed one, and releasing from there tells the listener and
 * passes the container's group to SelectRadioButton. The selected flag and the visual state are
 * kept apart, and SetState draws from both.
 */
#include "engine/scene/RadioButton.h"

#include "engine/scene/CheckBox.h"
#include "engine/scene/Container.h"
#include "engine/scene/bindings/InstanceBindings.h"

namespace KavellEngine {

KAVELL_IMPLEMENT_INSTANCE_CLASS(RadioButton, Component, u"RadioButton", &RegisterRadioButtonScript)

void RadioButton::Init(const String& name)
{
    Component::Init(name);
    m_Listener = nullptr;
    m_Selected = false;
    m_Enabled = true;
    m_EnabledToRestore = true;
    SetEventHandler(this);
}

void RadioButton::SetState(int32_t state)
{
    m_VisualState = state;
    ShowCheckableState(*this, state, m_Selected, m_Check.IsValid());
}

void RadioButton::SetSelected(bool selected)
{
    m_Selected = selected;
    if (Instance_Base* mark = m_Check.GetAs<Instance_Base>()) {
        mark->SetVisible(selected);
    }
    SetState(m_VisualState);
}

// OnMouseUp acts only from the pressed state, so that state is set first. The former state is put
// back whether or not the click was taken.
void RadioButton::Click(int32_t button)
{
    const int32_t state = m_VisualState;
    SetState(kStatePressed);
    OnMouseUp(GetHandle(), button);
    SetState(state);
}

void RadioButton::OnReady(const WeakHandle& handle)
{
    if (handle != GetHandle()) {
        return;
    }
    const Instance_Base* mark = FindDirectChild(u"_check");
    // Looked up before SetSelected below, which hides the mark.
    m_Check = mark ? mark->GetHandle() : WeakHandle();
    HandleReady(handle);
    SetSelected(false);
}

void RadioButton::OnMouseEnter(const WeakHandle& handle)
{
    if (m_Enabled && AcceptsEvent(handle)) {
        SetState(kStateOver);
    }
}

void RadioButton::OnMouseDown(const WeakHandle& handle, int32_t button)
{
    // A press counts only from the over state, which OnMouseEnter sets.
    if (button == 0 && m_Enabled && !m_Selected && AcceptsEvent(handle) && m_VisualState == kStateOver) {
        SetState(kStatePressed);
    }
}

void RadioButton::OnMouseUp(const WeakHandle& handle, int32_t button)
{
    if (button != 0 || !m_Enabled || m_Selected || !AcceptsEvent(handle) || m_VisualState != kStatePressed) {
        return;
    }
    SetState(kStateOver);
    if (m_Listener) {
        // The listener is told before the group is updated, so GetSelected() is still false here.
        m_Listener->OnRadioButtonSelected(this);
    }
    if (Container* container = GetParentContainer()) {
        Container::SelectRadioButton(container->GetRadioButtons(), this);
    }
    PlaySound(u"rb_click");
}

void RadioButton::OnMouseLeave(const WeakHandle& handle)
{
    // A pressed button keeps its look when the pointer leaves; OnMouseUpOutside resets it if the
    // release comes outside.
    if (m_Enabled && AcceptsEvent(handle) && m_VisualState == kStateOver) {
        SetState(kStateNormal);
    }
}

void RadioButton::OnMouseUpOutside(const WeakHandle&, int32_t button)
{
    if (button == 0 && m_Enabled) {
        SetState(kStateNormal);
    }
}

} // namespace KavellEngine
