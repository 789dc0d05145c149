#pragma once

#include "engine/scene/Component.h"

namespace KavellEngine {

// A widget that selects itself within its container's group; a selected one ignores the mouse
// buttons. With a "_check" child the mark is that child; without one the selected states show
// frames 3 to 5.
class RadioButton : public Component {
    KAVELL_DECLARE_INSTANCE_CLASS(RadioButton)

    void Init(const String& name) override;
    void SetState(int32_t state) override;
    void Click(int32_t button) override;

    void SetSelected(bool selected);
    bool GetSelected() const { return m_Selected; }
    void SetGroupIndex(int32_t index) { m_GroupIndex = index; }
    int32_t GetGroupIndex() const { return m_GroupIndex; }
    void SetRadioButtonListener(RadioButtonListener* listener) { m_Listener = listener; }
    RadioButtonListener* GetRadioButtonListener() const { return m_Listener; }

    void OnReady(const WeakHandle& handle) override;
    void OnMouseDown(const WeakHandle& handle, int32_t button) override;
    void OnMouseEnter(const WeakHandle& handle) override;
    void OnMouseLeave(const WeakHandle& handle) override;
    void OnMouseUp(const WeakHandle& handle, int32_t button) override;
    void OnMouseUpOutside(const WeakHandle& handle, int32_t button) override;

private:
    bool m_Selected = false;
    int32_t m_GroupIndex = 0;
    RadioButtonListener* m_Listener = nullptr;
    WeakHandle m_Check;
};

} // namespace KavellEngine
