/*
 * Edits one line of text from raw key codes and moves a caret movie along it. OnReady must run
 * first: it finds the two children, takes the width limit from the text's box and registers for
 * global keys. A left click asks the parent container for the focus, and OnKeyDown acts only while
 * the field is enabled and focused. Text goes in through SetText, which trims it to the width
 * limit and places the caret.
 */
#include "engine/scene/TextField.h"

#include <cctype>

#include "engine/render/TextRenderer.h"
#include "engine/scene/Container.h"
#include "engine/scene/IInstanceTreeHost.h"
#include "engine/scene/Instance_Text.h"
#include "engine/scene/bindings/InstanceBindings.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/WindowSystem.h"

namespace KavellEngine {

KAVELL_IMPLEMENT_INSTANCE_CLASS(TextField, Component, u"TextField", &RegisterTextFieldScript)

namespace {

constexpr uint16_t kBackspace = 8;
constexpr uint16_t kSpace = 0x20;
constexpr uint16_t kEnd = 0x23;
constexpr uint16_t kHome = 0x24;
constexpr uint16_t kLeft = 0x25;
constexpr uint16_t kRight = 0x27;
constexpr uint16_t kDelete = 0x2E;
constexpr uint16_t kPadZero = 0x60;
constexpr uint16_t kPadNine = 0x69;
constexpr uint16_t kPadFirstOperator = 0x6A;
constexpr uint16_t kPadLastOperator = 0x6F;

bool IsCapsLockOn()
{
    return Platform::Windowing().IsCapsLockOn();
}

bool IsShiftDown()
{
    return Platform::Windowing().IsKeyDown(Platform::Key::Shift);
}

} // namespace

void TextField::Init(const String& name)
{
    Component::Init(name);
    m_MaxLength = -1;
    m_InsertionPoint = 0;
    m_Enabled = true;
    m_EnabledToRestore = true;
    SetEventHandler(this);
}

Instance_Text* TextField::GetTextInstance() const
{
    return dynamic_cast<Instance_Text*>(m_Text.GetAs<Instance_Base>());
}

Instance_Movie* TextField::GetBar() const
{
    return dynamic_cast<Instance_Movie*>(m_Bar.GetAs<Instance_Base>());
}

String TextField::GetText() const
{
    const Instance_Text* text = GetTextInstance();
    return text ? text->GetTextString() : String();
}

// Gives 0 without a text instance, a renderer or a font. SetText takes that as fitting, so nothing
// is trimmed until the text can be measured.
float TextField::MeasurePrefix(const String& text, size_t count) const
{
    const Instance_Text* instance = GetTextInstance();
    const TextRenderer* renderer = TextRenderer::Get();
    if (!instance || !renderer || instance->GetFontIndex() == TextRenderer::kNoFont) {
        return 0.0f;
    }
    return static_cast<float>(renderer->MeasureText(instance->GetFontIndex(), text.Left(count)).width);
}

void TextField::PlaceBar(float width)
{
    Instance_Movie* bar = GetBar();
    const Instance_Text* text = GetTextInstance();
    if (bar && text) {
        bar->SetX(text->GetX() + width);
    }
}

// Writes, measures and drops the last character until the width fits, so the shown text and the
// bar agree when the loop returns. With a limit of 100 and widths of 120, 108 and 96 for the text
// and its next two cuts, the third pass returns. An empty text ends the loop, and so does a final
// '|', however wide the text is.
void TextField::SetText(const String& text)
{
    String fitted = text;
    while (true) {
        if (Instance_Text* instance = GetTextInstance()) {
            instance->SetTextString(fitted);
        }
        m_InsertionPoint = static_cast<uint32_t>(fitted.Length());
        const float width = MeasurePrefix(fitted, fitted.Length());
        PlaceBar(width);
        if (width <= m_WidthLimit || fitted.IsEmpty() || fitted.View().ends_with(u'|')) {
            return;
        }
        fitted = fitted.Left(fitted.Length() - 1);
    }
}

void TextField::SetEnabled(bool enabled)
{
    Component::SetEnabled(enabled);
    if (m_Focused) {
        if (Container* container = GetParentContainer()) {
            container->ClearFocus(false);
        }
    }
}

void TextField::SetState(int32_t state)
{
    // The bar's x is kept and put back, so whatever the base class's state change does to the bar,
    // the caret stays where the text was last measured.
    Instance_Movie* bar = GetBar();
    const float barX = bar ? bar->GetX() : 0.0f;
    Component::SetState(state);
    if (bar) {
        bar->SetX(barX);
    }
}

// The bar plays only while focused, from frame 0 at each gain of focus.
void TextField::OnFocusChanged(bool focused)
{
    m_Focused = focused;
    if (Instance_Movie* bar = GetBar()) {
        bar->SetVisible(focused);
        if (focused) {
            bar->SetFrame(0);
        }
        bar->SetPlaying(focused);
    }
}

void TextField::OnReady(const WeakHandle& handle)
{
    if (handle != GetHandle()) {
        return;
    }
    const Instance_Base* bar = FindDirectChild(u"bar");
    // A child of the wrong type leaves an empty handle, which the getters turn into null, so the
    // field carries on without it.
    m_Bar = dynamic_cast<const Instance_Movie*>(bar) ? bar->GetHandle() : WeakHandle();
    Instance_Base* text = FindDirectChild(u"text");
    m_Text = dynamic_cast<Instance_Text*>(text) ? text->GetHandle() : WeakHandle();
    m_WidthLimit = text ? text->GetWidth() : 0.0f;
    HandleReady(handle);
    if (GetHost()) {
        GetHost()->AddGlobalHandler(GetHandle());
    }
    // Runs after the children and the width limit are set, as it writes to the text and measures
    // against the limit. It also clears any text the child came with.
    SetText(String());
    OnFocusChanged(false);
}

void TextField::OnMouseDown(const WeakHandle& handle, int32_t button)
{
    if (button != 0 || !m_Enabled || !AcceptsEvent(handle)) {
        return;
    }
    if (Container* container = GetParentContainer()) {
        container->SetFocus(this);
    }
}

void TextField::OnMouseEnter(const WeakHandle& handle)
{
    if (m_Enabled && AcceptsEvent(handle)) {
        SetState(kStateOver);
    }
}

void TextField::OnMouseLeave(const WeakHandle& handle)
{
    if (m_Enabled && AcceptsEvent(handle)) {
        SetState(kStateNormal);
    }
}

void TextField::OnKeyDown(const WeakHandle&, uint16_t key)
{
    // Codes 0x6A to 0x6F equal the letters j to o, so the keypad operators have to be turned away
    // before the letter test below.
    if (!m_Enabled || !m_Focused || !GetTextInstance() || (key >= kPadFirstOperator && key <= kPadLastOperator)) {
        return;
    }
    String text = GetText();
    if (Instance_Movie* bar = GetBar()) {
        bar->SetFrame(0);
    }
    // Shift undoes caps lock: exactly one of the two gives capitals.
    const bool upper = IsCapsLockOn() != IsShiftDown();
    char16_t character = 0;
    if (key == kSpace) {
        character = u' ';
    } else if (key >= kPadZero && key <= kPadNine) {
        // 0x63 less 0x60 is 3, giving '3'. This branch stands before the letter test, where 0x63
        // would read as 'c'.
        character = static_cast<char16_t>(u'0' + (key - kPadZero));
    } else if (key < 128 && std::isalnum(key)) {
        // The C library's classes: F1 to F11 (0x70 to 0x7A) read as the letters p to z.
        const int code = std::isalpha(key) ? (upper ? std::toupper(key) : std::tolower(key)) : key;
        character = static_cast<char16_t>(code);
    }
    const auto length = static_cast<uint32_t>(text.Length());
    if (character != 0) {
        // A limit of -1 turns into the largest unsigned value here, so it sets no limit.
        if (length > static_cast<uint32_t>(m_MaxLength)) {
            return;
        }
        const uint32_t at = std::min(m_InsertionPoint, length);
        text = text.Left(at) + String(character) + text.Mid(at);
        if (m_InsertionPoint < text.Length()) {
            ++m_InsertionPoint;
        }
    } else if (key == kBackspace) {
        if (m_InsertionPoint > 0 && m_InsertionPoint <= length) {
            text = text.Left(m_InsertionPoint - 1) + text.Mid(m_InsertionPoint);
            --m_InsertionPoint;
        }
    } else if (key == kDelete) {
        if (m_InsertionPoint < length) {
            text = text.Left(m_InsertionPoint) + text.Mid(m_InsertionPoint + 1);
        }
    } else if (key == kHome) {
        m_InsertionPoint = 0;
    } else if (key == kEnd) {
        m_InsertionPoint = length;
    } else if (key == kLeft) {
        m_InsertionPoint = m_InsertionPoint > 0 ? m_InsertionPoint - 1 : 0;
    } else if (key == kRight) {
        m_InsertionPoint = std::min(m_InsertionPoint + 1, length);
    } else {
        // Other keys leave before the text is set again and the click is played.
        return;
    }
    const uint32_t point = m_InsertionPoint;
    SetText(text);
    PlaceBar(MeasurePrefix(GetText(), std::min<size_t>(point, GetText().Length())));
    PlaySound(u"tf_click");
}

} // namespace KavellEngine
