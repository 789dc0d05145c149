/*
 * Toggles a mark on a left release over the widget and reports the change to its listener. The
 * look depends on both the visual state and m_Checked, so SetState and SetChecked each end in
 * ShowCheckableState. SetChecked itself tells no listener; OnMouseUp does that after the toggle.
 */
#include "engine/scene/CheckBox.h"

#include "engine/scene/bindings/InstanceBindings.h"

namespace KavellEngine {

KAVELL_IMPLEMENT_INSTANCE_CLASS(CheckBox, Component, u"CheckBox", &RegisterCheckBoxScript)

namespace {

constexpr int32_t kCheckedFrameOffset = 3;

} // namespace

void ShowCheckableState(Component& component, int32_t state, bool marked, bool hasMarkChild)
{
    // A marked box in the over state shows frame 4 (1 + 3) without a mark child and frame 1 with
    // one. A frame the timeline lacks leaves the present one standing.
    const int32_t frame = !hasMarkChild && marked ? state + kCheckedFrameOffset : state;
    if (frame >= 0 && component.GetNumFrames() > static_cast<uint32_t>(frame)) {
        component.SetFrame(static_cast<uint32_t>(frame));
    }
}

void CheckBox::Init(const String& name)
{
    Component::Init(name);
    m_Listener = nullptr;
    m_Checked = false;
    m_Enabled = true;
    m_EnabledToRestore = true;
    SetEventHandler(this);
}

void CheckBox::SetState(int32_t state)
{
    m_VisualState = state;
    ShowCheckableState(*this, state, m_Checked, m_Check.IsValid());
}

void CheckBox::SetChecked(bool checked)
{
    m_Checked = checked;
    if (Instance_Base* mark = m_Check.GetAs<Instance_Base>()) {
        mark->SetVisible(checked);
    }
    // The frame may depend on m_Checked, so the unchanged state is shown again.
    SetState(m_VisualState);
}

void CheckBox::Click()
{
    const int32_t state = m_VisualState;
    // OnMouseUp takes a release only in the over state, unlike a button, which must be pressed.
    SetState(kStateOver);
    OnMouseUp(GetHandle(), 0);
    SetState(state);
}

void CheckBox::OnReady(const WeakHandle& handle)
{
    if (handle != GetHandle()) {
        return;
    }
    // The mark is looked up before HandleReady, whose SetState call already needs to know whether
    // there is one.
    const Instance_Base* mark = FindDirectChild(u"_check");
    m_Check = mark ? mark->GetHandle() : WeakHandle();
    HandleReady(handle);
    // The box starts unchecked, whatever was set before it was ready.
    SetChecked(false);
}

void CheckBox::OnMouseEnter(const WeakHandle& handle)
{
    if (!m_Enabled || !AcceptsEvent(handle)) {
        return;
    }
    PlaySound(u"cb_over");
    SetState(kStateOver);
}

void CheckBox::OnMouseDown(const WeakHandle& handle, int32_t button)
{
    if (button == 0 && m_Enabled && AcceptsEvent(handle) && m_Listener) {
        m_Listener->OnCheckBoxPressed(this);
    }
}

void CheckBox::OnMouseUp(const WeakHandle& handle, int32_t button)
{
    if (button != 0 || !m_Enabled || !AcceptsEvent(handle) || m_VisualState != kStateOver) {
        return;
    }
    // The toggle comes before the listener, which can then read the new value from GetChecked.
    SetChecked(!m_Checked);
    if (m_Listener) {
        m_Listener->OnCheckBoxChanged(this);
    }
    PlaySound(u"cb_click");
}

void CheckBox::OnMouseLeave(const WeakHandle& handle)
{
    if (m_Enabled && AcceptsEvent(handle) && m_VisualState == kStateOver) {
        SetState(kStateNormal);
    }
}

void CheckBox::OnMouseUpOutside(const WeakHandle&, int32_t button)
{
    if (button == 0 && m_Enabled) {
        SetState(kStateNormal);
    }
}

} // namespace KavellEngine
