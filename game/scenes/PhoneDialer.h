#pragma once

#include <cstdint>
#include <string>

namespace Petalwick {

// The digits dialled on the telephone's keypad. Two seven-digit numbers are known: the first
// switches the monitor on, the second opens the way out. Either one, or seven digits of
// anything else, starts the number over; the display keeps what was dialled until the next key.
class PhoneDialer {
public:
    static constexpr size_t kNumberLength = 7;

    enum class Result { None, FirstNumber, SecondNumber, StartedOver };

    PhoneDialer(std::u16string first, std::u16string second)
        : m_First(std::move(first)), m_Second(std::move(second))
    {
    }

    // Adds digit 0 to 9; anything else is refused (Result::None) and changes nothing.
    Result Dial(int32_t digit);
    void Clear() { m_Dialled.clear(); }
    const std::u16string& GetDialled() const { return m_Dialled; }
    // What the display shows after the last key.
    const std::u16string& GetShown() const { return m_Shown; }

private:
    std::u16string m_First;
    std::u16string m_Second;
    std::u16string m_Dialled;
    std::u16string m_Shown;
};

} // namespace Petalwick
