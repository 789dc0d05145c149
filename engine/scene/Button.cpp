/*
 * Turns mouse and key events into clicks by way of the visual state. Entering gives the over
 * state, a left press is taken only from there, and a release counts only while pressed, which is
 * when the listener is called. Click and OnKeyDown put the button in the pressed state and then go
 * through OnMouseUp, so the sound, the enabled check and the listener check stay in one place.
 */
#include "engine/scene/Button.h"

#include "engine/scene/IInstanceTreeHost.h"
#include "engine/scene/Screen.h"
#include "engine/scene/ScreenMgr.h"
#include "engine/scene/bindings/InstanceBindings.h"

namespace KavellEngine {

KAVELL_IMPLEMENT_INSTANCE_CLASS(Button, Component, u"Button", &RegisterButtonScript)

namespace {

constexpr uint16_t kEnterKey = 13;
constexpr uint16_t kEscapeKey = 27;

} // namespace

void Button::Init(const String& name)
{
    Component::Init(name);
    m_Listener = nullptr;
    m_ListenerIsInstance = false;
    m_ListenerHandle = WeakHandle();
    m_Ok = false;
    m_Cancel = false;
    m_Enabled = true;
    m_EnabledToRestore = true;
    SetEventHandler(this);
}

void Button::SetButtonListener(ButtonListener* listener)
{
    m_Listener = listener;
    // The handle lets OnMouseUp notice that a listener which is an instance has gone; the raw
    // pointer alone can't tell.
    const auto* instance = dynamic_cast<const Instance_Base*>(listener);
    m_ListenerIsInstance = instance != nullptr;
    m_ListenerHandle = instance ? instance->GetHandle() : WeakHandle();
}

void Button::Click(int32_t button)
{
    const bool useBounds = m_UseBounds;
    // The call below passes the button's own handle, which AcceptsEvent would refuse while a
    // "_bounds" child is in use.
    m_UseBounds = false;
    const int32_t state = m_VisualState;
    SetState(kStatePressed);
    OnMouseUp(GetHandle(), button);
    SetState(state);
    m_UseBounds = useBounds;
}

void Button::OnReady(const WeakHandle& handle)
{
    // The ready event of "_bounds" arrives here too and must not register the button a second
    // time.
    if (!HandleReady(handle)) {
        return;
    }
    m_Ok = GetName() == u"okButton";
    m_Cancel = GetName() == u"cancelButton";
    if ((m_Ok || m_Cancel) && GetHost()) {
        GetHost()->AddGlobalHandler(GetHandle());
    }
}

void Button::OnMouseEnter(const WeakHandle& handle)
{
    if (!m_Enabled || !AcceptsEvent(handle)) {
        return;
    }
    PlaySound(u"bttn_over");
    // A button held down and entered again stays pressed, so a release over it still clicks.
    if (m_VisualState != kStatePressed) {
        SetState(kStateOver);
    }
}

void Button::OnMouseDown(const WeakHandle& handle, int32_t button)
{
    if (button == 0 && m_Enabled && AcceptsEvent(handle) && m_VisualState == kStateOver) {
        SetState(kStatePressed);
    }
}

void Button::OnMouseUp(const WeakHandle& handle, int32_t button)
{
    if (button != 0 || !m_Enabled || !AcceptsEvent(handle) || m_VisualState != kStatePressed) {
        return;
    }
    PlaySound(u"bttn_click");
    SetState(kStateOver);
    if (m_Listener && (!m_ListenerIsInstance || m_ListenerHandle.IsValid())) {
        m_Listener->OnButtonClicked(this);
    }
}

void Button::OnMouseLeave(const WeakHandle& handle)
{
    // A pressed button keeps its state when the mouse leaves; OnMouseUpOutside ends that press.
    if (m_Enabled && AcceptsEvent(handle) && m_VisualState == kStateOver) {
        SetState(kStateNormal);
    }
}

void Button::OnMouseUpOutside(const WeakHandle&, int32_t button)
{
    if (button == 0 && m_Enabled) {
        SetState(kStateNormal);
    }
}

void Button::OnKeyDown(const WeakHandle& handle, uint16_t key)
{
    if (key != kEnterKey && key != kEscapeKey) {
        return;
    }
    const _ScreenMgr* screens = _ScreenMgr::Get();
    Screen* top = screens ? screens->GetTopModalScreen() : nullptr;
    // Only a direct child of the top modal screen answers, not a button in a container nested
    // inside it.
    if (!top || static_cast<Container*>(top) != GetParentContainer()) {
        return;
    }
    if ((key == kEscapeKey && m_Cancel) || (key == kEnterKey && m_Ok)) {
        SetState(kStatePressed);
        OnMouseUp(handle, 0);
    }
}

} // namespace KavellEngine
