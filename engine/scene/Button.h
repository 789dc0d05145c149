#pragma once

#include "engine/scene/Component.h"

namespace KavellEngine {

// A clickable widget: frames 0 normal, 1 mouse over, 2 pressed. A button named "okButton" or
// "cancelButton" also answers Enter or Escape on the top modal screen.
class Button : public Component {
    KAVELL_DECLARE_INSTANCE_CLASS(Button)

    void Init(const String& name) override;
    void Click(int32_t button) override;

    // A listener that is also an instance is called only while that instance lives.
    void SetButtonListener(ButtonListener* listener);
    ButtonListener* GetButtonListener() const { return m_Listener; }
    bool IsOkButton() const { return m_Ok; }
    bool IsCancelButton() const { return m_Cancel; }

    bool EatsMouse(const WeakHandle&) override { return GetEatsMouse(); }
    void OnKeyDown(const WeakHandle& handle, uint16_t key) override;
    void OnReady(const WeakHandle& handle) override;
    void OnMouseDown(const WeakHandle& handle, int32_t button) override;
    void OnMouseEnter(const WeakHandle& handle) override;
    void OnMouseLeave(const WeakHandle& handle) override;
    void OnMouseUp(const WeakHandle& handle, int32_t button) override;
    void OnMouseUpOutside(const WeakHandle& handle, int32_t button) override;

private:
    WeakHandle m_ListenerHandle;
    bool m_ListenerIsInstance = false;
    ButtonListener* m_Listener = nullptr;
    bool m_Ok = false;
    bool m_Cancel = false;
};

} // namespace KavellEngine
