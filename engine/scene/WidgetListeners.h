#pragma once

namespace KavellEngine {

class Button;
class CheckBox;
class ISlider;
class RadioButton;

// What the widgets report to their owners.

class ButtonListener {
public:
    virtual ~ButtonListener() = default;
    virtual void OnButtonClicked(Button* button) = 0;
};

class CheckBoxListener {
public:
    virtual ~CheckBoxListener() = default;
    // After a toggle.
    virtual void OnCheckBoxChanged(CheckBox* checkBox) = 0;
    virtual void OnCheckBoxPressed(CheckBox*) {}
};

class RadioButtonListener {
public:
    virtual ~RadioButtonListener() = default;
    virtual void OnRadioButtonSelected(RadioButton* radioButton) = 0;
};

class SliderListener {
public:
    virtual ~SliderListener() = default;
    // At the end of a drag.
    virtual void OnSliderReleased(ISlider* slider) = 0;
};

class FocusListener {
public:
    virtual ~FocusListener() = default;
    virtual void OnFocusChanged(bool focused) = 0;
};

} // namespace KavellEngine
