/*
 * Keeps the list of its direct child components, serves as their default listener and tracks which
 * one has the focus. Components enter and leave the list through their own ready and removed
 * events. Because a container is itself a component, focus clearing and messages can pass through
 * nested containers. Calls that may run widget code for every child work on a copy of the list, so
 * that a change to m_Components can't upset the loop.
 */
#include "engine/scene/Container.h"

#include <algorithm>

#include "engine/scene/Button.h"
#include "engine/scene/CheckBox.h"
#include "engine/scene/RadioButton.h"
#include "engine/scene/Slider.h"
#include "engine/scene/bindings/InstanceBindings.h"

namespace KavellEngine {

KAVELL_IMPLEMENT_INSTANCE_CLASS(Container, Component, u"Container", &RegisterContainerScript)

void Container::Init(const String& name)
{
    Component::Init(name);
    m_FocusGiven = false;
    m_FocusedComponent = nullptr;
    m_ButtonListenerOverride = nullptr;
    m_Enabled = true;
    m_EnabledToRestore = true;
    m_Modal = true;
    SetEventHandler(this);
}

void Container::AddComponent(Component* component)
{
    if (!component) {
        return;
    }
    // Duplicates aren't checked for. The branches below fill in a listener only where none is set,
    // so one assigned before the component was ready is kept.
    m_Components.push_back(component);
    if (auto* button = dynamic_cast<Button*>(component)) {
        if (!button->GetButtonListener()) {
            button->SetButtonListener(m_ButtonListenerOverride ? m_ButtonListenerOverride : this);
        }
    } else if (auto* checkBox = dynamic_cast<CheckBox*>(component)) {
        if (!checkBox->GetCheckBoxListener()) {
            checkBox->SetCheckBoxListener(this);
        }
    } else if (auto* slider = dynamic_cast<ISlider*>(component)) {
        if (!slider->GetSliderListener()) {
            slider->SetSliderListener(this);
        }
    } else if (auto* radioButton = dynamic_cast<RadioButton*>(component)) {
        if (!radioButton->GetRadioButtonListener()) {
            radioButton->SetRadioButtonListener(this);
        }
        AddRadioButton(radioButton);
    }
}

void Container::AddRadioButton(RadioButton* radioButton)
{
    m_RadioButtons.push_back(radioButton);
    // The index is the position in the list at the time of joining: the first button gets 0, the
    // third gets 2.
    radioButton->SetGroupIndex(static_cast<int32_t>(m_RadioButtons.size() - 1));
}

void Container::RemoveComponent(Component* component)
{
    std::erase(m_Components, component);
    if (auto* radioButton = dynamic_cast<RadioButton*>(component)) {
        std::erase(m_RadioButtons, radioButton);
    }
    // The pointer is dropped without an OnFocusChanged call; kept, it would be used by the next
    // SetFocus or ClearFocus.
    if (m_FocusedComponent == component) {
        m_FocusedComponent = nullptr;
    }
}

void Container::SetButtonListener(ButtonListener* listener)
{
    // Remembered for buttons that join later. Those present now get the listener even if they had
    // another.
    m_ButtonListenerOverride = listener;
    for (Component* component : m_Components) {
        if (auto* button = dynamic_cast<Button*>(component)) {
            button->SetButtonListener(listener);
        }
    }
}

void Container::SetCheckBoxListener(CheckBoxListener* listener)
{
    // Unlike the button listener this one isn't remembered: a check box that joins later without a
    // listener gets the container.
    for (Component* component : m_Components) {
        if (auto* checkBox = dynamic_cast<CheckBox*>(component)) {
            checkBox->SetCheckBoxListener(listener);
        }
    }
}

void Container::SetRadioButtonListener(RadioButtonListener* listener)
{
    for (Component* component : m_Components) {
        if (auto* radioButton = dynamic_cast<RadioButton*>(component)) {
            radioButton->SetRadioButtonListener(listener);
        }
    }
}

Component* Container::GetComponent(const String& name) const
{
    // Searches this container's own list and doesn't enter nested containers.
    for (Component* component : m_Components) {
        if (component->GetName() == name) {
            return component;
        }
    }
    return nullptr;
}

void Container::SetFocus(Component* component)
{
    // Null doesn't take the focus away; ClearFocus does that.
    if (!component) {
        return;
    }
    // The old holder is told first. Focusing the same component again therefore sends it false and
    // then true.
    if (m_FocusedComponent) {
        m_FocusedComponent->OnFocusChanged(false);
    }
    m_FocusedComponent = component;
    component->OnFocusChanged(true);
    OnFocusGiven();
}

void Container::OnFocusGiven()
{
    // The focus just given lives here: every other container above and below loses its own.
    if (Container* parent = GetParentContainer()) {
        // This call climbs through the containers above, so it starts at the parent to spare the
        // focus just set here.
        parent->ClearFocus(false);
    }
    for (Component* component : m_Components) {
        if (auto* inner = dynamic_cast<Container*>(component)) {
            inner->ClearFocusDownward();
        }
    }
    // Tells the next accepted left press in OnMouseDown to leave the focus alone.
    m_FocusGiven = true;
}

void Container::ClearFocus(bool recursive)
{
    // The two directions exclude each other: true clears this container and those nested in it,
    // false clears this one and those above it.
    if (recursive) {
        ClearFocusDownward();
        return;
    }
    // The climb ends at the first parent that is no container.
    for (Container* container = this; container; container = container->GetParentContainer()) {
        if (container->m_FocusedComponent) {
            container->m_FocusedComponent->OnFocusChanged(false);
        }
        container->m_FocusedComponent = nullptr;
    }
}

void Container::ClearFocusDownward()
{
    if (m_FocusedComponent) {
        m_FocusedComponent->OnFocusChanged(false);
    }
    m_FocusedComponent = nullptr;
    for (Component* component : m_Components) {
        if (auto* inner = dynamic_cast<Container*>(component)) {
            inner->ClearFocusDownward();
        }
    }
}

void Container::SetChildrenEnabled(bool enabled)
{
    // SetEnabled also overwrites each child's value to restore. Use DisableChildrenKeepingFlags
    // when the earlier states are needed again.
    for (Component* component : std::vector<Component*>(m_Components)) {
        component->SetEnabled(enabled);
    }
}

void Container::DisableChildrenKeepingFlags(bool enabled)
{
    for (Component* component : std::vector<Component*>(m_Components)) {
        const bool was = component->GetEnabled();
        component->SetEnabled(enabled);
        // This must follow SetEnabled, which stores its own argument in the same field. With one
        // child enabled and one disabled, a call with false disables both and records true and
        // false for RestoreChildrenEnabled. A second call with false before restoring would record
        // false for both, and the earlier states would be lost.
        component->SetEnabledToRestore(was);
    }
}

void Container::RestoreChildrenEnabled()
{
    for (Component* component : std::vector<Component*>(m_Components)) {
        component->SetEnabled(component->GetEnabledToRestore());
    }
}

void Container::SendMessage(const String& message)
{
    for (Component* component : std::vector<Component*>(m_Components)) {
        // A nested container passes the message on from its own OnMessage, so it travels down the
        // whole chain of containers. Each receiver is given the container directly above it, not
        // the first sender.
        component->OnMessage(message, this);
    }
}

void Container::OnMessage(const String& message, Container*)
{
    SendMessage(message);
}

void Container::SelectRadioButton(std::vector<RadioButton*>& radioButtons, RadioButton* radioButton)
{
    // The wanted button is deselected too if it was selected, and then selected again. With null
    // the group ends up with no selection.
    for (RadioButton* other : radioButtons) {
        if (other->GetSelected()) {
            other->SetSelected(false);
        }
    }
    if (radioButton) {
        radioButton->SetSelected(true);
    }
}

void Container::SelectRadioButtonByName(const String& name, std::vector<RadioButton*>& radioButtons)
{
    // A name that isn't found leaves the selection as it is.
    for (RadioButton* radioButton : radioButtons) {
        if (radioButton->GetName() == name) {
            SelectRadioButton(radioButtons, radioButton);
            return;
        }
    }
}

void Container::OnMouseDown(const WeakHandle& handle, int32_t button)
{
    if (button != 0 || !m_Enabled || !AcceptsEvent(handle)) {
        return;
    }
    // A press that gave a component the focus must not clear it again when the container handles
    // that press. With the flag unset, the press clears the focus here and in the containers
    // above.
    if (!m_FocusGiven) {
        ClearFocus(false);
    }
    // The flag covers a single press.
    m_FocusGiven = false;
}

void CollectButtons(std::vector<Button*>& out, const Container& container)
{
    // Appends to what the vector already holds and takes only direct components; buttons in nested
    // containers are left out.
    for (Component* component : container.GetComponents()) {
        if (auto* button = dynamic_cast<Button*>(component)) {
            out.push_back(button);
        }
    }
}

void CollectCheckBoxes(std::vector<CheckBox*>& out, const Container& container)
{
    for (Component* component : container.GetComponents()) {
        if (auto* checkBox = dynamic_cast<CheckBox*>(component)) {
            out.push_back(checkBox);
        }
    }
}

void DisableInputOfAll(const std::vector<Instance_Base*>& instances)
{
    // Changes input alone: a component's enabled flag and look stay as they are. The pointers must
    // not be null.
    for (Instance_Base* instance : instances) {
        instance->SetInputEnabled(false);
    }
}

void EnableInputOfAll(const std::vector<Instance_Base*>& instances)
{
    // No earlier state is consulted, so an instance whose input was off before DisableInputOfAll
    // gets it turned on as well.
    for (Instance_Base* instance : instances) {
        instance->SetInputEnabled(true);
    }
}

} // namespace KavellEngine
