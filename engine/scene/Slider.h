#pragma once

#include "engine/scene/Component.h"

namespace KavellEngine {

// A component whose child "_handle" is dragged along a track, for a value from 0 to 100. The
// listener hears of the end of a drag only; the value can be read at any time.
class ISlider : public Component {
public:
    void Init(const String& name) override;
    void SetState(int32_t state) override;

    // The mouse along the axis, in the slider's own space, less half the handle.
    virtual float GetMouseOffset() = 0;
    virtual void MeasureTrack() = 0;
    virtual void SetHandlePosition(float offset) = 0;
    virtual void MeasureHandle() = 0;

    // Values outside 0 to 100 are ignored.
    void SetValue(float value);
    float GetValue() const { return m_Value; }
    void SetSliderListener(SliderListener* listener) { m_Listener = listener; }
    SliderListener* GetSliderListener() const { return m_Listener; }
    bool IsDragging() const { return m_Dragging; }

    void OnReady(const WeakHandle& handle) override;
    void OnMouseDown(const WeakHandle& handle, int32_t button) override;
    void OnMouseEnter(const WeakHandle& handle) override;
    void OnMouseLeave(const WeakHandle& handle) override;
    void OnMouseUp(const WeakHandle& handle, int32_t button) override;
    void OnMouseUpOutside(const WeakHandle& handle, int32_t button) override;
    void OnUpdate(const WeakHandle& handle) override;

protected:
    Instance_Base* GetSliderHandle() const { return m_HandleChild.GetAs<Instance_Base>(); }

    float m_Value = 0.0f;
    SliderListener* m_Listener = nullptr;
    WeakHandle m_HandleChild;
    bool m_Dragging = false;
    float m_TrackLength = 0.0f;
    float m_HandleLength = 0.0f;
    bool m_Grabbed = false;

private:
    // The travel of the handle; a track no longer than its handle has none.
    float Travel() const { return m_TrackLength - m_HandleLength; }
};

// A slider along x.
class Slider : public ISlider {
    KAVELL_DECLARE_INSTANCE_CLASS(Slider)

    float GetMouseOffset() override;
    void MeasureTrack() override;
    void SetHandlePosition(float offset) override;
    void MeasureHandle() override;
};

// A slider along y; value 0 is at the top.
class VSlider : public ISlider {
    KAVELL_DECLARE_INSTANCE_CLASS(VSlider)

    float GetMouseOffset() override;
    void MeasureTrack() override;
    void SetHandlePosition(float offset) override;
    void MeasureHandle() override;
};

} // namespace KavellEngine
