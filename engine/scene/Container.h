#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace KavellEngine {

class Button;
class RadioButton;

// A component that holds components: they register when they are ready, get the container as
// their listener, share one radio group and one keyboard focus, and are enabled, disabled and
// told messages together. The lists do not own the components; the movie tree does.
class Container : public Component,
                  public ButtonListener,
                  public CheckBoxListener,
                  public RadioButtonListener,
                  public SliderListener {
    KAVELL_DECLARE_INSTANCE_CLASS(Container)

    void Init(const String& name) override;

    virtual void SetFocus(Component* component);
    virtual void SetChildrenEnabled(bool enabled);
    // Every component is set so, but keeps the state it had as the one to restore.
    virtual void DisableChildrenKeepingFlags(bool enabled);
    virtual void RestoreChildrenEnabled();
    virtual void SendMessage(const String& message);
    void OnMessage(const String& message, Container* sender) override;

    void AddComponent(Component* component);
    void RemoveComponent(Component* component);
    void AddRadioButton(RadioButton* radioButton);
    void SetButtonListener(ButtonListener* listener);
    void SetCheckBoxListener(CheckBoxListener* listener);
    void SetRadioButtonListener(RadioButtonListener* listener);
    Component* GetComponent(const String& name) const;
    const std::vector<Component*>& GetComponents() const { return m_Components; }
    std::vector<RadioButton*>& GetRadioButtons() { return m_RadioButtons; }
    Component* GetFocusedComponent() const { return m_FocusedComponent; }
    // This container and every container above it lose their focus; recursive also clears the
    // containers among the components, depth first.
    void ClearFocus(bool recursive);
    void SetModal(bool modal) { m_Modal = modal; }
    bool GetModal() const { return m_Modal; }

    static void SelectRadioButton(std::vector<RadioButton*>& radioButtons, RadioButton* radioButton);
    static void SelectRadioButtonByName(const String& name, std::vector<RadioButton*>& radioButtons);

    // ButtonListener, CheckBoxListener, RadioButtonListener, SliderListener: nothing here.
    void OnButtonClicked(Button*) override {}
    void OnCheckBoxChanged(CheckBox*) override {}
    void OnRadioButtonSelected(RadioButton*) override {}
    void OnSliderReleased(ISlider*) override {}

    // IInstanceEventHandler: a modal container stops the hover search at its instances.
    bool EatsMouse(const WeakHandle&) override { return m_Modal; }
    void OnMouseDown(const WeakHandle& handle, int32_t button) override;

protected:
    void OnFocusGiven();
    void ClearFocusDownward();

    bool m_Modal = true;
    std::vector<RadioButton*> m_RadioButtons;
    std::vector<Component*> m_Components;
    Component* m_FocusedComponent = nullptr;
    bool m_FocusGiven = false;
    ButtonListener* m_ButtonListenerOverride = nullptr;
};

// The buttons / check boxes among the container's components, appended in registration order.
void CollectButtons(std::vector<Button*>& out, const Container& container);
void CollectCheckBoxes(std::vector<CheckBox*>& out, const Container& container);
void DisableInputOfAll(const std::vector<Instance_Base*>& instances);
void EnableInputOfAll(const std::vector<Instance_Base*>& instances);

} // namespace KavellEngine
