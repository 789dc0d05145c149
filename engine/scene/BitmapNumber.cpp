/*
 * Shows an integer by choosing the frames and visibility of digit child movies. OnReady gathers
 * the slots and then lays out the stored value, so a value or option set earlier takes effect
 * there. SetValue does the layout, and the option setters store their setting and run it again
 * with m_Value. SetDigits goes past that path and writes characters straight to the slots, leaving
 * m_Value as it was.
 */
#include "engine/scene/BitmapNumber.h"

#include <cstdlib>
#include <vector>

#include "engine/core/Format.h"
#include "engine/scene/bindings/InstanceBindings.h"

namespace KavellEngine {

KAVELL_IMPLEMENT_INSTANCE_CLASS(BitmapNumber, Instance_Movie, u"BitmapNumber", &RegisterBitmapNumberScript)

namespace {

void SetVisibleIfAlive(const WeakHandle& handle, bool visible)
{
    // A slot without a "minus" or "point" child keeps an empty handle, which is passed over here
    // like one whose instance is gone.
    if (Instance_Base* instance = handle.GetAs<Instance_Base>()) {
        instance->SetVisible(visible);
    }
}

Instance_Base* FindDirectChild(const Instance_Movie& movie, const String& name)
{
    for (Instance_Base* child : movie.GetChildren()) {
        if (child->GetName() == name) {
            return child;
        }
    }
    return nullptr;
}

} // namespace

void BitmapNumber::Init(const String& name)
{
    Instance_Movie::Init(name);
    SetEventHandler(this);
}

void BitmapNumber::OnReady(const WeakHandle& handle)
{
    if (handle != GetHandle()) {
        return;
    }
    m_Slots.clear();
    // Slots are numbered without gaps: with digit_0, digit_1 and digit_3 the search ends at 2 and
    // the number has two slots.
    for (int32_t k = 0;; ++k) {
        auto* digit = dynamic_cast<Instance_Movie*>(FindDirectChild(*this, Format(u"%s%d", String(u"digit_"), k)));
        if (!digit) {
            break;
        }
        DigitSlot slot;
        slot.digit = digit->GetHandle();
        if (Instance_Base* minus = FindDirectChild(*digit, String(u"minus"))) {
            slot.minus = minus->GetHandle();
        }
        if (Instance_Base* point = FindDirectChild(*digit, String(u"point"))) {
            slot.point = point->GetHandle();
        }
        SetVisibleIfAlive(slot.minus, false);
        SetVisibleIfAlive(slot.point, false);
        m_Slots.push_back(slot);
    }
    m_SlotCount = static_cast<int32_t>(m_Slots.size());
    SetValue(m_Value);
}

void BitmapNumber::ShowDigit(const DigitSlot& slot, uint32_t digit) const
{
    if (auto* movie = dynamic_cast<Instance_Movie*>(slot.digit.GetAs<Instance_Base>())) {
        movie->SetVisible(true);
        // Going to a frame builds its children again: a number shown every step (a clock)
        // must not rebuild the digits that stay.
        if (movie->GetFrame() != digit) {
            movie->SetFrame(digit);
        }
    }
}

void BitmapNumber::SetValue(int32_t value)
{
    m_Value = value;
    m_PlacedDigits = 0;
    // Each slot's digit is worked out first and shown once, so that a slot keeps its frame while
    // its digit stays the same.
    constexpr int32_t kNoDigit = -1;
    std::vector<int32_t> digits(m_Slots.size(), m_LeadingZeros ? 0 : kNoDigit);
    for (const DigitSlot& slot : m_Slots) {
        SetVisibleIfAlive(slot.minus, false);
        SetVisibleIfAlive(slot.point, false);
    }
    // In 64 bits, so the magnitude of the smallest 32-bit number fits.
    uint64_t magnitude = static_cast<uint64_t>(std::llabs(static_cast<int64_t>(value)));
    // Zero counts as one digit. For 1234 the rests are 123, 12 and 1, which gives 4.
    int32_t digitCount = 1;
    for (uint64_t rest = magnitude / 10; rest > 0; rest /= 10) {
        ++digitCount;
    }
    const bool aligned = m_Alignment == kAlignLeft || m_Alignment == kAlignRight;
    // The body runs at least once, so 0 still gets a digit. Digits come out lowest first. The
    // division has to stand before the continue, which jumps to the loop's condition and would
    // otherwise repeat forever.
    do {
        const auto digit = static_cast<uint32_t>(magnitude % 10);
        magnitude /= 10;
        if (!aligned) {
            continue;
        }
        // For 1234 in six slots the 4 goes to slot 3 when left-aligned (4 - 0 - 1) and to slot 5
        // when right-aligned (6 - 0 - 1).
        const int32_t position = m_Alignment == kAlignLeft ? digitCount - m_PlacedDigits - 1
                                                           : m_SlotCount - m_PlacedDigits - 1;
        // A right-aligned number longer than the slots loses its high digits: 12345 in three slots
        // shows 345.
        if (position >= 0 && position < m_SlotCount) {
            digits[static_cast<size_t>(position)] = static_cast<int32_t>(digit);
            ++m_PlacedDigits;
        }
    } while (magnitude > 0);
    for (size_t slot = 0; slot < m_Slots.size(); ++slot) {
        if (digits[slot] == kNoDigit) {
            SetVisibleIfAlive(m_Slots[slot].digit, false);
        } else {
            ShowDigit(m_Slots[slot], static_cast<uint32_t>(digits[slot]));
        }
    }

    if (value < 0 && aligned) {
        // The sign belongs to the slot of the highest digit: right-aligned, -42 in five slots
        // shows the minus of slot 3 (5 - 2), which holds the 4.
        const int32_t minusSlot = m_Alignment == kAlignLeft ? 0 : m_SlotCount - m_PlacedDigits;
        if (minusSlot >= 0 && minusSlot < m_SlotCount) {
            SetVisibleIfAlive(m_Slots[static_cast<size_t>(minusSlot)].minus, true);
        }
    }
    if (m_ThousandsSeparators && aligned) {
        // A point belongs to the digit before the gap. Left-aligned, 1234567 shows points at slots
        // 3 and 0, beside the 4 and the 1; a three-digit number gets none.
        for (int32_t j = 3; j < m_PlacedDigits; j += 3) {
            const int32_t slot = m_Alignment == kAlignLeft ? m_PlacedDigits - 1 - j : m_SlotCount - 1 - j;
            if (slot >= 0 && slot < m_SlotCount) {
                SetVisibleIfAlive(m_Slots[static_cast<size_t>(slot)].point, true);
            }
        }
    }
}

void BitmapNumber::SetAlignment(int32_t alignment)
{
    if (alignment != m_Alignment) {
        m_Alignment = alignment;
        SetValue(m_Value);
    }
}

void BitmapNumber::EnableThousandsSeparators()
{
    if (!m_ThousandsSeparators) {
        m_ThousandsSeparators = true;
        SetValue(m_Value);
    }
}

void BitmapNumber::EnableLeadingZeros()
{
    if (!m_LeadingZeros) {
        m_LeadingZeros = true;
        SetValue(m_Value);
    }
}

void BitmapNumber::SetDigits(const String& text)
{
    // Hiding the slots first keeps those beyond the text hidden. Characters beyond the last slot
    // are dropped, and "12:5" shows 1, 2, 0, 5. The next SetValue replaces all of it.
    for (const DigitSlot& slot : m_Slots) {
        SetVisibleIfAlive(slot.digit, false);
    }
    for (size_t j = 0; j < text.Length() && j < m_Slots.size(); ++j) {
        const char16_t ch = text[j];
        ShowDigit(m_Slots[j], ch >= u'0' && ch <= u'9' ? static_cast<uint32_t>(ch - u'0') : 0u);
    }
}

} // namespace KavellEngine
