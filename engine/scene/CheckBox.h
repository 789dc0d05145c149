#pragma once

#include "engine/scene/Component.h"

namespace KavellEngine {

// A widget that toggles on release. With a "_check" child the mark is that child; without one
// the checked states show frames 3 to 5.
class CheckBox : public Component {
    KAVELL_DECLARE_INSTANCE_CLASS(CheckBox)

    void Init(const String& name) override;
    void SetState(int32_t state) override;
    // A click made by code, with the left button. The base's click by button stays callable and
    // does nothing for a check box.
    using Component::Click;
    virtual void Click();

    void SetChecked(bool checked);
    bool GetChecked() const { return m_Checked; }
    void SetCheckBoxListener(CheckBoxListener* listener) { m_Listener = listener; }
    CheckBoxListener* GetCheckBoxListener() const { return m_Listener; }

    bool EatsMouse(const WeakHandle&) override { return GetEatsMouse(); }
    void OnReady(const WeakHandle& handle) override;
    void OnMouseDown(const WeakHandle& handle, int32_t button) override;
    void OnMouseEnter(const WeakHandle& handle) override;
    void OnMouseLeave(const WeakHandle& handle) override;
    void OnMouseUp(const WeakHandle& handle, int32_t button) override;
    void OnMouseUpOutside(const WeakHandle& handle, int32_t button) override;

private:
    bool m_Checked = false;
    CheckBoxListener* m_Listener = nullptr;
    WeakHandle m_Check;
};

// Shows a state's frame, or its checked frame three further on when there is no mark child.
void ShowCheckableState(Component& component, int32_t state, bool marked, bool hasMarkChild);

} // namespace KavellEngine
