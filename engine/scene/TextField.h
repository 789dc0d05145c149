#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace KavellEngine {

class Instance_Text;

// The one-line text entry: a text instance "text" and a caret movie "bar". It takes the focus
// when clicked and, as a global key handler, turns key codes into letters, digits and spaces
// itself, keeping the text within the width of its box.
class TextField : public Component {
    KAVELL_DECLARE_INSTANCE_CLASS(TextField)

    void Init(const String& name) override;
    void SetEnabled(bool enabled) override;
    void SetState(int32_t state) override;

    String GetText() const;
    // A text wider than the box loses characters from its end until it fits.
    void SetText(const String& text);
    void SetMaxLength(int32_t length) { m_MaxLength = length; }

    void OnFocusChanged(bool focused) override;
    void OnKeyDown(const WeakHandle& handle, uint16_t key) override;
    void OnReady(const WeakHandle& handle) override;
    void OnMouseDown(const WeakHandle& handle, int32_t button) override;
    void OnMouseEnter(const WeakHandle& handle) override;
    void OnMouseLeave(const WeakHandle& handle) override;
    void OnMouseUp(const WeakHandle&, int32_t) override {}

private:
    Instance_Text* GetTextInstance() const;
    Instance_Movie* GetBar() const;
    // The width of the text's first `count` characters in the text's font.
    float MeasurePrefix(const String& text, size_t count) const;
    void PlaceBar(float width);

    uint32_t m_InsertionPoint = 0;
    int32_t m_MaxLength = -1;
    WeakHandle m_Bar;
    WeakHandle m_Text;
    float m_WidthLimit = 0.0f;
};

} // namespace KavellEngine
