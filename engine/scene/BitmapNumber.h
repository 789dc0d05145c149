#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/IInstanceEventHandler.h"
#include "engine/scene/Instance_Movie.h"

namespace KavellEngine {

// An integer shown with digit artwork: one child movie "digit_<k>" per position, each with ten
// frames for the digits and the hidden children "minus" and "point". Digits are laid out left-
// or right-aligned over the slots, with optional leading zeros and thousands separators.
class BitmapNumber : public Instance_Movie, public IInstanceEventHandler {
    KAVELL_DECLARE_INSTANCE_CLASS(BitmapNumber)

    enum Alignment : int32_t { kAlignLeft = 0, kAlignRight = 1 };

    void Init(const String& name) override;

    void SetValue(int32_t value);
    int32_t GetValue() const { return m_Value; }
    void SetAlignment(int32_t alignment);
    void EnableThousandsSeparators();
    void EnableLeadingZeros();
    // Shows the characters as digits over the slots; one that is no digit shows 0.
    void SetDigits(const String& text);
    int32_t GetSlotCount() const { return m_SlotCount; }

    void OnReady(const WeakHandle& handle) override;

private:
    struct DigitSlot {
        WeakHandle digit;
        WeakHandle minus;
        WeakHandle point;
    };

    void ShowDigit(const DigitSlot& slot, uint32_t digit) const;

    int32_t m_Value = 0;
    std::vector<DigitSlot> m_Slots;
    int32_t m_SlotCount = 0;
    int32_t m_PlacedDigits = 0;
    int32_t m_Alignment = kAlignLeft;
    bool m_ThousandsSeparators = false;
    bool m_LeadingZeros = false;
};

} // namespace KavellEngine
