/*
 * Turns the position of a handle along a track into a value from 0 to 100, and back. ISlider holds
 * the shared mouse, state and value logic, while Slider and VSlider supply the axis: width and x,
 * or height and y. When the slider is ready, track and handle are measured and the value starts at
 * 0. During a drag, OnUpdate reads the mouse offset and goes through SetValue, which also moves
 * the handle.
 */
#include "engine/scene/Slider.h"

#include <algorithm>

#include "engine/scene/bindings/InstanceBindings.h"

namespace KavellEngine {

KAVELL_IMPLEMENT_INSTANCE_CLASS(Slider, Component, u"Slider", &RegisterSliderScript)
KAVELL_IMPLEMENT_INSTANCE_CLASS(VSlider, Component, u"VSlider", &RegisterVSliderScript)

void ISlider::Init(const String& name)
{
    Component::Init(name);
    m_Listener = nullptr;
    m_Value = 0.0f;
    m_TrackLength = 0.0f;
    m_HandleLength = 0.0f;
    m_Enabled = true;
    m_EnabledToRestore = true;
    m_Dragging = false;
    SetEventHandler(this);
}

void ISlider::SetValue(float value)
{
    // Values out of range are ignored, not clamped, and the old value stays.
    if (value < 0.0f || value > 100.0f) {
        return;
    }
    m_Value = value;
    // With a travel of 180, a value of 25 puts the handle at offset 45.
    SetHandlePosition(value * Travel() / 100.0f);
}

void ISlider::SetState(int32_t state)
{
    m_VisualState = state;
    auto* handle = dynamic_cast<Instance_Movie*>(GetSliderHandle());
    // A handle with too few frames for the state keeps its current frame, though the state itself
    // is stored.
    if (handle && state >= 0 && handle->GetNumFrames() > static_cast<uint32_t>(state)) {
        handle->SetFrame(static_cast<uint32_t>(state));
    }
}

void ISlider::OnReady(const WeakHandle& handle)
{
    if (handle != GetHandle()) {
        return;
    }
    const Instance_Base* sliderHandle = FindDirectChild(u"_handle");
    m_HandleChild = sliderHandle ? sliderHandle->GetHandle() : WeakHandle();
    HandleReady(handle);
    // Both lengths must be known before SetValue places the handle, and the handle must be found
    // before it is measured.
    MeasureTrack();
    MeasureHandle();
    SetValue(0.0f);
}

void ISlider::OnMouseDown(const WeakHandle& handle, int32_t button)
{
    if (button != 0 || !m_Enabled || !AcceptsEvent(handle)) {
        return;
    }
    // Dragging makes OnUpdate follow the mouse. Grabbed is set only for a press from the over
    // state, and it stops enter and leave events from changing the look during the drag.
    m_Dragging = true;
    if (m_VisualState == kStateOver) {
        m_Grabbed = true;
        SetState(kStatePressed);
        PlaySound(u"slider_click");
    }
}

void ISlider::OnMouseUp(const WeakHandle& handle, int32_t button)
{
    if (button != 0 || !m_Enabled || !AcceptsEvent(handle)) {
        return;
    }
    m_Dragging = false;
    m_Grabbed = false;
    if (m_VisualState == kStatePressed) {
        SetState(kStateOver);
        if (m_Listener) {
            // The listener is called on release only; SetValue does not report the changes made
            // while dragging.
            m_Listener->OnSliderReleased(this);
        }
        PlaySound(u"slider_click");
    }
}

void ISlider::OnMouseUpOutside(const WeakHandle& handle, int32_t button)
{
    if (!m_Grabbed) {
        return;
    }
    // The release must come first: OnMouseUp notifies the listener only from the pressed state and
    // leaves the over state behind, which the next line turns to normal.
    OnMouseUp(handle, button);
    SetState(kStateNormal);
}

void ISlider::OnMouseEnter(const WeakHandle& handle)
{
    if (m_Enabled && !m_Grabbed && AcceptsEvent(handle)) {
        SetState(kStateOver);
    }
}

void ISlider::OnMouseLeave(const WeakHandle& handle)
{
    if (m_Enabled && !m_Grabbed && AcceptsEvent(handle) && m_VisualState == kStateOver) {
        SetState(kStateNormal);
    }
}

void ISlider::OnUpdate(const WeakHandle&)
{
    if (!m_Dragging) {
        return;
    }
    // A track no longer than its handle has no travel: the value stays where it is.
    if (Travel() <= 0.0f) {
        return;
    }
    // Clamping lets a pointer beyond either end give 0 or 100, where SetValue would otherwise
    // ignore it. With a travel of 180, an offset of 200 becomes 180 and gives 100.
    const float offset = std::max(0.0f, std::min(GetMouseOffset(), Travel()));
    SetValue(offset * 100.0f / Travel());
}

float Slider::GetMouseOffset()
{
    float x = 0.0f;
    float y = 0.0f;
    GetMouseLocalPosition(x, y);
    // Taking off half the handle centres it under the pointer: at x = 60 with a handle 20 wide,
    // the offset is 50.
    return x - m_HandleLength / 2.0f;
}

void Slider::MeasureTrack()
{
    m_TrackLength = GetWidth();
}

void Slider::SetHandlePosition(float offset)
{
    if (Instance_Base* handle = GetSliderHandle()) {
        handle->SetX(offset);
        handle->InvalidateTransform(true);
    }
}

void Slider::MeasureHandle()
{
    Instance_Base* handle = GetSliderHandle();
    // A missing handle counts as length 0, so the pointer position is then used as it is.
    m_HandleLength = handle ? handle->GetWidth() : 0.0f;
}

float VSlider::GetMouseOffset()
{
    float x = 0.0f;
    float y = 0.0f;
    GetMouseLocalPosition(x, y);
    // Measured from y = 0, so the value grows with y.
    return y - m_HandleLength / 2.0f;
}

void VSlider::MeasureTrack()
{
    m_TrackLength = GetHeight();
}

void VSlider::SetHandlePosition(float offset)
{
    if (Instance_Base* handle = GetSliderHandle()) {
        handle->SetY(offset);
        handle->InvalidateTransform(true);
    }
}

void VSlider::MeasureHandle()
{
    Instance_Base* handle = GetSliderHandle();
    // The length along the track is the handle's height here, in step with MeasureTrack above.
    m_HandleLength = handle ? handle->GetHeight() : 0.0f;
}

} // namespace KavellEngine
